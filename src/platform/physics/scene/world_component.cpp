/*
 * Steps the physics world from the engine's fixed step while the component is active. Kinematic
 * transforms go in first, then the coupling is called around each world step, and dynamic
 * transforms come out last. The body list holds plain pointers, so a body registers on joining and
 * must unregister before it goes.
 */
#include "physics/scene/world_component.h"

#include <algorithm>

#include "engine/scene.h"
#include "physics/scene/rigid_body.h"

namespace physics {

WorldComponent::WorldComponent(const WorldDef& def) : world_(std::make_shared<physics::World>(def)) {}

WorldComponent::~WorldComponent() {
  // Bodies may outlive this component by a frame; cut them loose first.
  for (RigidBody* body : std::vector<RigidBody*>(bodies_)) body->OnWorldGone();
}

void WorldComponent::OnActivated() { engine().AddFixedStepSystem(this); }

void WorldComponent::OnDeactivated() { engine().RemoveFixedStepSystem(this); }

engine::Component* WorldComponent::ColliderOwner(int colliderIndex) const {
  const ColliderHandle* handle = world_->Colliders().Get(colliderIndex);
  return handle ? static_cast<engine::Component*>(handle->owner) : nullptr;
}

void WorldComponent::Decouple(WorldCoupling& coupling) {
  // A coupling that has already been replaced must not clear its successor.
  if (coupling_ == &coupling) coupling_ = nullptr;
}

void WorldComponent::FixedStep(float deltaTime) {
  for (RigidBody* body : bodies_) body->PushTransformIfKinematic();
  WorldCoupling* coupling = coupling_;
  // A step longer than the solver holds is taken as several, each with its events.
  const int steps = world_->StepsIn(deltaTime);
  for (int i = 0; i < steps; ++i) {
    if (coupling) coupling->BeforeStep();
    // Equal shares keep the total time: 2 steps for a deltaTime of 0.04 advance 0.02 each.
    world_->Step(deltaTime / static_cast<float>(steps), coupling ? &coupling->Stages() : nullptr);
    if (coupling) coupling->AfterStep();
  }
  for (RigidBody* body : bodies_) body->PullTransform();
}

void WorldComponent::Register(RigidBody& body) { bodies_.push_back(&body); }
void WorldComponent::Unregister(RigidBody& body) { std::erase(bodies_, &body); }

WorldComponent* FindWorld(const engine::Scene& scene) { return scene.FindFirst<WorldComponent>(); }

}  // namespace physics
