#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "physics/world.h"
#include "rope/particle_attachment.h"
#include "rope/rope_actor.h"
#include "rope/solver.h"
#include "rope/testing/scene_desc.h"

namespace rope::testing {

// A SceneDesc brought to life in our simulation: a world, a solver, the ropes with their two
// end attachments, the balls and the walls.
class SimScene {
 public:
  explicit SimScene(const SceneDesc& desc);

  void Step();
  void Steps(int count);
  float Dt() const { return dt_; }

  physics::World& World() { return world_; }
  const physics::World& World() const { return world_; }
  Solver& GetSolver() { return solver_; }
  const Solver& GetSolver() const { return solver_; }

  struct Rope {
    std::unique_ptr<RopeActor> actor;
    std::unique_ptr<ParticleAttachment> first;
    std::unique_ptr<ParticleAttachment> second;
  };
  // Ropes in the order they were added (top first for the built-in scenes).
  std::deque<Rope>& Ropes() { return ropes_; }
  const std::deque<Rope>& Ropes() const { return ropes_; }
  RopeActor& AddRope(const RopeDesc& desc);
  void RemoveRope(std::size_t index);

  std::span<const physics::SphereId> Balls() const { return balls_; }
  physics::SphereId AddBall(const physics::SphereDef& def);
  // Stable handle order is not kept: the last ball takes the removed one's place.
  void RemoveBall(std::size_t index);

  // Rope particles plus balls: the bodies a substep moves.
  std::size_t BodyCount() const { return solver_.ParticleCount() + world_.SphereCount(); }
  // Hash of every particle and ball position, bit for bit.
  std::uint64_t StateHash() const;
  bool AllFinite() const;

 private:
  physics::World world_;
  Solver solver_;
  std::deque<Rope> ropes_;
  std::vector<physics::SphereId> balls_;
  float dt_;
};

}  // namespace rope::testing
