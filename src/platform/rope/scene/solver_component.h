#pragma once
// The scene's solver: a component that owns the physics world and the rope solver and steps
// them at the engine's fixed rate. Ropes join it by becoming children of its object; rigid
// bodies and box colliders of the scene register with it. After every step it copies the moved
// bodies into their transforms and raises onCollision with every particle-collider contact of
// the step, on the main thread.
#include <memory>
#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "physics/world.h"
#include "rope/solver.h"

namespace physics {
class RigidBody;
}

namespace rope {

class SimulatedRope;

// The owner of a solver particle and the particle's index within that rope.
struct RopeParticle {
  SimulatedRope* rope = nullptr;
  int indexInActor = -1;
};

class SolverComponent : public engine::Component, public engine::FixedStepSystem {
 public:
  explicit SolverComponent(const physics::WorldDef& worldDef = {}, const SolverDef& solverDef = {});
  ~SolverComponent() override;

  Solver& Core() { return *solver_; }
  const Solver& Core() const { return *solver_; }
  physics::World& World() { return *world_; }

  // Ropes in the order they joined.
  std::vector<SimulatedRope*> Actors() const;
  std::span<glm::vec4> RenderablePositions() { return solver_->RenderablePositions(); }
  std::span<glm::quat> RenderableOrientations() { return solver_->RenderableOrientations(); }
  std::span<float> InvMasses() { return solver_->InvMasses(); }
  std::span<const int> Simplices() const { return solver_->Simplices(); }
  RopeParticle ParticleToActor(int particle) const;
  // The collider component behind a collider index of a contact, or nullptr.
  engine::Component* ColliderOwner(int colliderIndex) const;

  engine::Event<const SolverComponent&, std::span<const Contact>> onCollision;

  void FixedStep(float deltaTime) override;

  // Used by the scene's bodies and ropes.
  void Register(physics::RigidBody& body);
  void Unregister(physics::RigidBody& body);
  void Register(SimulatedRope& rope);
  void Unregister(SimulatedRope& rope);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  std::unique_ptr<physics::World> world_;
  std::unique_ptr<Solver> solver_;
  std::vector<physics::RigidBody*> bodies_;
  std::vector<SimulatedRope*> ropes_;
  int listener_ = 0;
};

// The solver of the scene an object lives in (the first one, made with the scene), or nullptr.
SolverComponent* FindSolver(const engine::Scene& scene);

}  // namespace rope
