#include "rope/scene/solver_component.h"

#include <algorithm>

#include "engine/scene.h"
#include "physics/scene/rigid_body.h"
#include "rope/scene/simulated_rope.h"

namespace rope {

SolverComponent::SolverComponent(const physics::WorldDef& worldDef, const SolverDef& solverDef)
    : world_(std::make_unique<physics::World>(worldDef)), solver_(std::make_unique<Solver>(*world_, solverDef)) {
  listener_ = solver_->AddContactListener(
      [this](const Solver&, std::span<const Contact> contacts) { onCollision.Invoke(*this, contacts); });
}

SolverComponent::~SolverComponent() {
  // Ropes and bodies may outlive this component by a frame; cut them loose first.
  for (SimulatedRope* rope : std::vector<SimulatedRope*>(ropes_)) rope->OnSolverGone();
  for (physics::RigidBody* body : std::vector<physics::RigidBody*>(bodies_)) body->OnSolverGone();
  solver_->RemoveContactListener(listener_);
}

void SolverComponent::OnActivated() { engine().AddFixedStepSystem(this); }

void SolverComponent::OnDeactivated() { engine().RemoveFixedStepSystem(this); }

std::vector<SimulatedRope*> SolverComponent::Actors() const {
  std::vector<SimulatedRope*> actors;
  for (RopeActor* core : solver_->Actors()) {
    auto it = std::find_if(ropes_.begin(), ropes_.end(), [&](SimulatedRope* r) { return r->Core() == core; });
    if (it != ropes_.end()) actors.push_back(*it);
  }
  return actors;
}

RopeParticle SolverComponent::ParticleToActor(int particle) const {
  const auto table = solver_->ParticleToActor();
  if (particle < 0 || static_cast<std::size_t>(particle) >= table.size()) return {};
  const ParticleInActor& entry = table[static_cast<std::size_t>(particle)];
  for (SimulatedRope* rope : ropes_)
    if (rope->Core() == entry.actor) return {rope, entry.indexInActor};
  return {nullptr, entry.indexInActor};
}

engine::Component* SolverComponent::ColliderOwner(int colliderIndex) const {
  const physics::ColliderHandle* handle = world_->Colliders().Get(colliderIndex);
  return handle ? static_cast<engine::Component*>(handle->owner) : nullptr;
}

void SolverComponent::FixedStep(float deltaTime) {
  for (physics::RigidBody* body : bodies_) body->PushTransformIfKinematic();
  for (SimulatedRope* rope : ropes_) rope->SyncAttachmentTargets();
  solver_->Step(deltaTime);  // raises the contact event
  for (physics::RigidBody* body : bodies_) body->PullTransform();
}

void SolverComponent::Register(physics::RigidBody& body) { bodies_.push_back(&body); }
void SolverComponent::Unregister(physics::RigidBody& body) { std::erase(bodies_, &body); }
void SolverComponent::Register(SimulatedRope& rope) { ropes_.push_back(&rope); }
void SolverComponent::Unregister(SimulatedRope& rope) { std::erase(ropes_, &rope); }

SolverComponent* FindSolver(const engine::Scene& scene) { return scene.FindFirst<SolverComponent>(); }

}  // namespace rope
