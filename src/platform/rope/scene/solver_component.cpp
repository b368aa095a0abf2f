/*
 * Couples a rope solver to a physics world and keeps the list of ropes that take part. Whichever
 * comes first, the creation hook or a joining rope, builds the solver; activation then couples it
 * to the world and deactivation uncouples it. Around a step, attachment targets are synced before
 * and the contact event is raised after. Lookups translate solver actors and particles back to the
 * registered ropes.
 */
#include "rope/scene/solver_component.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "rope/scene/simulated_rope.h"

namespace rope {

SolverComponent::SolverComponent(const SolverDef& solverDef) : def_(solverDef) {}

SolverComponent::~SolverComponent() {
  // Ropes may outlive this component by a frame; cut them loose first.
  for (SimulatedRope* rope : std::vector<SimulatedRope*>(ropes_)) rope->OnSolverGone();
  if (physics::WorldComponent* world = worldComponent_.Get()) world->Decouple(*this);
  if (solver_) solver_->RemoveContactListener(listener_);
}

void SolverComponent::OnCreated() { MakeSolver(); }

// The world to step in: the one on this object, else the scene's, else a new one here. A rope
// may join before this component's creation hook has run (a child built with it).
void SolverComponent::MakeSolver() {
  // Both OnCreated and Register come through here; later calls keep the existing solver and its
  // listener.
  if (solver_) return;
  physics::WorldComponent* world = object().Find<physics::WorldComponent>();
  if (!world) world = physics::FindWorld(scene());
  if (!world) world = &object().Add<physics::WorldComponent>();
  worldComponent_ = world;
  // The solver holds only a reference to the world, so this shared pointer keeps it alive;
  // declared before solver_, it is released after it.
  world_ = world->SharedWorld();
  solver_ = std::make_unique<Solver>(*world_, def_);
  listener_ = solver_->AddContactListener(
      [this](const Solver&, std::span<const Contact> contacts) { onCollision.Invoke(*this, contacts); });
}

void SolverComponent::OnActivated() {
  if (physics::WorldComponent* world = worldComponent_.Get()) world->Couple(*this);
}

void SolverComponent::OnDeactivated() {
  if (physics::WorldComponent* world = worldComponent_.Get()) world->Decouple(*this);
}

std::vector<SimulatedRope*> SolverComponent::Actors() const {
  std::vector<SimulatedRope*> actors;
  for (RopeActor* core : solver_->Actors()) {
    // Follows the solver's order, not ropes_; an actor with no registered rope is left out.
    auto it = std::find_if(ropes_.begin(), ropes_.end(), [&](SimulatedRope* r) { return r->Core() == core; });
    if (it != ropes_.end()) actors.push_back(*it);
  }
  return actors;
}

RopeParticle SolverComponent::ParticleToActor(int particle) const {
  const auto table = solver_->ParticleToActor();
  // An index out of range yields a null rope and index -1.
  if (particle < 0 || static_cast<std::size_t>(particle) >= table.size()) return {};
  const ParticleInActor& entry = table[static_cast<std::size_t>(particle)];
  for (SimulatedRope* rope : ropes_)
    if (rope->Core() == entry.actor) return {rope, entry.indexInActor};
  return {nullptr, entry.indexInActor};
}

engine::Component* SolverComponent::ColliderOwner(int colliderIndex) const {
  const physics::WorldComponent* world = worldComponent_.Get();
  return world ? world->ColliderOwner(colliderIndex) : nullptr;
}

void SolverComponent::BeforeStep() {
  for (SimulatedRope* rope : ropes_) rope->SyncAttachmentTargets();
}

void SolverComponent::AfterStep() { solver_->RaiseContactEvent(); }

void SolverComponent::Register(SimulatedRope& rope) {
  MakeSolver();
  ropes_.push_back(&rope);
}
void SolverComponent::Unregister(SimulatedRope& rope) { std::erase(ropes_, &rope); }

SolverComponent* FindSolver(const engine::Scene& scene) { return scene.FindFirst<SolverComponent>(); }

}  // namespace rope
