/*
 * Keeps a ball's settings and its sphere in the physics world in agreement. The setters write the
 * settings first and pass the value on only while world_ is set, so the same calls work before the
 * body joins and after it leaves. Around a fixed step the world component has kinematic bodies
 * push their transforms in and dynamic ones pull theirs out.
 */
#include "physics/scene/rigid_body.h"

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "physics/scene/sphere_collider.h"
#include "physics/scene/world_component.h"

namespace physics {
namespace {

constexpr float kRadiusWithoutCollider = 0.5f;

}  // namespace

void RigidBody::OnCreated() {
  world_ = FindWorld(scene());
  if (!world_) return;
  SphereCollider* collider = object().Find<SphereCollider>();
  // A copy, so the position, rotation, radius and owner filled in below leave the settings as
  // written.
  SphereDef def = settings;
  def.position = transform().Position();
  def.rotation = transform().Rotation();
  def.radius = collider ? collider->radius : kRadiusWithoutCollider;
  // ColliderOwner casts the owner back to engine::Component*, so it is stored as that base
  // pointer.
  def.owner = collider ? static_cast<engine::Component*>(collider) : static_cast<engine::Component*>(this);
  id_ = world_->World().CreateSphere(def);
  world_->Register(*this);
}

void RigidBody::OnDestroying() {
  if (!world_) return;
  world_->World().DestroySphere(id_);
  world_->Unregister(*this);
  world_ = nullptr;
}

// Called as the world component is destroyed; with world_ null, a later OnDestroying no longer
// reaches for it.
void RigidBody::OnWorldGone() { world_ = nullptr; }

float RigidBody::Mass() const { return world_ ? world_->World().Mass(id_) : settings.mass; }
void RigidBody::SetMass(float mass) {
  settings.mass = mass;
  if (world_) world_->World().SetMass(id_, mass);
}
// Simulated velocity is not copied back into the settings, so out of the world this gives the last
// value set.
glm::vec3 RigidBody::Velocity() const { return world_ ? world_->World().Velocity(id_) : settings.velocity; }
void RigidBody::SetVelocity(glm::vec3 velocity) {
  settings.velocity = velocity;
  if (world_) world_->World().SetVelocity(id_, velocity);
}
glm::vec3 RigidBody::AngularVelocity() const {
  return world_ ? world_->World().AngularVelocity(id_) : settings.angularVelocity;
}
void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
  settings.angularVelocity = velocity;
  if (world_) world_->World().SetAngularVelocity(id_, velocity);
}
bool RigidBody::UseGravity() const { return settings.useGravity; }
void RigidBody::SetUseGravity(bool useGravity) {
  settings.useGravity = useGravity;
  if (world_) world_->World().SetUseGravity(id_, useGravity);
}
bool RigidBody::IsKinematic() const { return settings.kinematic; }
void RigidBody::SetKinematic(bool kinematic) {
  settings.kinematic = kinematic;
  if (world_) world_->World().SetKinematic(id_, kinematic);
}

void RigidBody::SetLocks(AxisLocks position, AxisLocks rotation) {
  settings.freezePosition = position;
  settings.freezeRotation = rotation;
  if (!world_) return;
  world_->World().SetFreezePosition(id_, settings.freezePosition);
  world_->World().SetFreezeRotation(id_, settings.freezeRotation);
}

void RigidBody::PushTransformIfKinematic() {
  if (!world_ || !settings.kinematic) return;
  world_->World().SetPosition(id_, transform().Position());
  world_->World().SetRotation(id_, transform().Rotation());
}

void RigidBody::PullTransform() {
  // The opposite test to PushTransformIfKinematic: the transform leads for a kinematic body, the
  // simulation for a dynamic one.
  if (!world_ || settings.kinematic) return;
  transform().SetPosition(world_->World().Position(id_));
  transform().SetRotation(world_->World().Rotation(id_));
}

}  // namespace physics
