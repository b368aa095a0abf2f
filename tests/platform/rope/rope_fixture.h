/*
 * Builds small rope scenes in a few calls and steps them by a fixed amount, so that tests can
 * speak in simulated seconds. HangRope and DropBall fill the shared world and solver, Run advances
 * both through the solver, and ParticleOf and LowestY read positions back through a rope's solver
 * indices. Warnings raised meanwhile collect in a list that tests can count.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/diagnostics.h"
#include "physics/world.h"
#include "rope/particle_attachment.h"
#include "rope/rope_actor.h"
#include "rope/solver.h"

namespace rope::test {

// A world, a solver and helpers to hang ropes and drop balls, stepped at the game's 1/60 s.
class RopeFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  RopeFixture() {
    physics::SetWarningSink([this](std::string_view message) { warnings.emplace_back(message); });
  }
  // The sink captures this fixture, so it is replaced here, before any member goes; a warning
  // raised while the ropes are torn down must not reach a destroyed list.
  ~RopeFixture() override { physics::SetWarningSink({}); }

  // A rope whose ends are pinned at (-halfSpan, 0) and (halfSpan, 0), drawn as a V with `sag`.
  RopeActor& HangRope(float halfSpan, float sag, int particles = 40, float thickness = 0.05f) {
    RopeBlueprintDef def;
    def.path = {{-halfSpan, 0.0f, 0.0f}, {0.0f, -sag, 0.0f}, {halfSpan, 0.0f, 0.0f}};
    def.particleCount = particles;
    def.thickness = thickness;
    ropes.push_back(std::make_unique<RopeActor>(RopeBlueprint(def)));
    RopeActor& rope = *ropes.back();
    solver.AddActor(rope);
    attachments.push_back(std::make_unique<ParticleAttachment>(rope, 0, glm::vec3(-halfSpan, 0.0f, 0.0f)));
    // Groups count from 0, and with the default group count 6 is the one at the far end.
    attachments.push_back(std::make_unique<ParticleAttachment>(rope, 6, glm::vec3(halfSpan, 0.0f, 0.0f)));
    return rope;
  }

  physics::SphereId DropBall(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f),
                             float mass = 1.0f, void* owner = nullptr) {
    physics::SphereDef def;
    def.position = position;
    def.velocity = velocity;
    def.mass = mass;
    def.owner = owner;
    def.freezePosition.z = true;
    return world.CreateSphere(def);
  }

  void Run(float seconds) {
    // The half rounds to the nearest step: a quotient of 29.999 for half a second still gives 30
    // steps, not 29.
    const int steps = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < steps; ++i) {
      solver.Step(kDt);
    }
  }

  glm::vec3 ParticleOf(const RopeActor& rope, int index) const {
    return solver.Positions()[static_cast<std::size_t>(rope.SolverIndices()[static_cast<std::size_t>(index)])];
  }

  float LowestY(const RopeActor& rope, int first, int last) const {
    float lowest = 1e9f;
    for (int i = first; i <= last; ++i) {
      lowest = std::min(lowest, ParticleOf(rope, i).y);
    }
    return lowest;
  }

  physics::World world;
  Solver solver{world};
  std::vector<std::unique_ptr<RopeActor>> ropes;
  std::vector<std::unique_ptr<ParticleAttachment>> attachments;
  std::vector<std::string> warnings;
};

}  // namespace rope::test
