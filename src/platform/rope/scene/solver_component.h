#pragma once
// The scene's rope solver: a component that couples the particle rope solver to the scene's
// physics world (the world component on its object or, failing that, the scene's first one; it
// adds one to its object when the scene has none), so ropes and balls are solved in the same
// substeps at the world's fixed rate. Ropes join it by becoming children of its object. After
// every step it raises onCollision with every particle-collider contact of the step, on the main
// thread, before the bodies move their transforms.
#include <memory>
#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/handler_list.h"
#include "engine/ref.h"
#include "physics/scene/world_component.h"
#include "physics/scene/world_coupling.h"
#include "physics/world.h"
#include "rope/solver.h"

namespace rope {

class SimulatedRope;

// The owner of a solver particle and the particle's index within that rope.
struct RopeParticle {
  SimulatedRope* rope = nullptr;
  int indexInActor = -1;
};

class SolverComponent : public engine::Component, private physics::WorldCoupling {
 public:
  explicit SolverComponent(const SolverDef& solverDef = {});
  ~SolverComponent() override;

  // The rope solver; it exists from this component's creation (or its first rope) on.
  Solver& Core() { return *solver_; }
  const Solver& Core() const { return *solver_; }

  // Ropes in the order they joined.
  std::vector<SimulatedRope*> Actors() const;
  std::span<glm::vec4> RenderablePositions() { return solver_->RenderablePositions(); }
  std::span<glm::quat> RenderableOrientations() { return solver_->RenderableOrientations(); }
  std::span<float> InvMasses() { return solver_->InvMasses(); }
  std::span<const int> Simplices() const { return solver_->Simplices(); }
  RopeParticle ParticleToActor(int particle) const;
  // The collider component behind a collider index of a contact, or nullptr.
  engine::Component* ColliderOwner(int colliderIndex) const;

  engine::HandlerList<const SolverComponent&, std::span<const Contact>> onCollision;

  // Used by the scene's ropes.
  void Register(SimulatedRope& rope);
  void Unregister(SimulatedRope& rope);

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void MakeSolver();

  // physics::WorldCoupling
  void BeforeStep() override;
  physics::StepCoupling& Stages() override { return solver_->Stages(); }
  void AfterStep() override;

  SolverDef def_;
  engine::Ref<physics::WorldComponent> worldComponent_;
  std::shared_ptr<physics::World> world_;  // kept while the rope solver steps in it
  std::unique_ptr<Solver> solver_;
  std::vector<SimulatedRope*> ropes_;
  int listener_ = 0;
};

// The solver of the scene an object lives in (the first one, made with the scene), or nullptr.
SolverComponent* FindSolver(const engine::Scene& scene);

}  // namespace rope
