#pragma once
// Ropes and balls in one simulation, the one way the rope tests build and step theirs: the
// benchmarks' scene (rope::testing::SimScene, a world and its solver) stepped at the game's fixed
// 1/60 s, with helpers to hang ropes and drop balls, and the warnings captured.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "diagnostics/log_channel.h"
#include "physics/physics_log.h"
#include "rope/rope_log.h"
#include "rope/testing/sim_scene.h"
#include "support/physics_test.h"

namespace test_support {

// A rope whose ends are pinned at (-halfSpan, 0) and (halfSpan, 0), drawn as a V with `sag`.
inline rope::testing::RopeDesc HungRope(float halfSpan, float sag, int particles = 40, float thickness = 0.05f) {
  rope::testing::RopeDesc desc;
  desc.blueprint.path = {{-halfSpan, 0.0f, 0.0f}, {0.0f, -sag, 0.0f}, {halfSpan, 0.0f, 0.0f}};
  desc.blueprint.particleCount = particles;
  desc.blueprint.thickness = thickness;
  desc.firstAnchor = {-halfSpan, 0.0f, 0.0f};
  desc.secondAnchor = {halfSpan, 0.0f, 0.0f};
  return desc;
}

// A ball of the given mass, planar (frozen along z).
inline physics::SphereDef PlanarBall(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f),
                                     float mass = 1.0f, void* owner = nullptr) {
  physics::SphereDef def;
  def.position = position;
  def.velocity = velocity;
  def.mass = mass;
  def.owner = owner;
  def.freezePosition.z = true;
  return def;
}

class RopeTest : public ::testing::Test {
 protected:
  static constexpr float kDt = kStep;  // the scene's own step, SceneDesc::dt

  rope::RopeActor& HangRope(float halfSpan, float sag, int particles = 40, float thickness = 0.05f) {
    return scene.AddRope(HungRope(halfSpan, sag, particles, thickness));
  }
  physics::SphereId DropBall(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f),
                             float mass = 1.0f, void* owner = nullptr) {
    return scene.AddBall(PlanarBall(position, velocity, mass, owner));
  }
  // The end attachments of the rope hung `index`-th (from 0).
  rope::ParticleAttachment& FirstEnd(std::size_t index) { return *scene.Ropes()[index].first; }
  rope::ParticleAttachment& SecondEnd(std::size_t index) { return *scene.Ropes()[index].second; }

  // Whole steps for `seconds` of simulated time.
  static int StepsFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }
  void Run(float seconds) { scene.Steps(StepsFor(seconds)); }

  glm::vec3 ParticleOf(const rope::RopeActor& rope, int index) const {
    return solver.Positions()[static_cast<std::size_t>(rope.SolverIndices()[static_cast<std::size_t>(index)])];
  }
  float LowestY(const rope::RopeActor& rope, int first, int last) const {
    float lowest = 1e9f;
    for (int i = first; i <= last; ++i) lowest = std::min(lowest, ParticleOf(rope, i).y);
    return lowest;
  }

  rope::testing::SimScene scene{rope::testing::SceneDesc{}};  // no ropes, balls or walls yet
  physics::World& world = scene.World();
  rope::Solver& solver = scene.GetSolver();
  // What the rope library and the world underneath it warn of.
  diagnostics::LogChannelCapture ropeWarnings{rope::LogChannel()};
  diagnostics::LogChannelCapture warnings{physics::LogChannel()};
};

}  // namespace test_support
