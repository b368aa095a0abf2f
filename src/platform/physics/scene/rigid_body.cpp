#include "physics/scene/rigid_body.h"

#include "engine/scene_object.h"
#include "engine/scene.h"
#include "physics/scene/sphere_collider.h"
#include "rope/scene/solver_component.h"

namespace physics {
namespace {

constexpr float kRadiusWithoutCollider = 0.5f;

AxisLocks Locks(Constraints c, Constraints x, Constraints y, Constraints z) { return {Has(c, x), Has(c, y), Has(c, z)}; }

}  // namespace

void RigidBody::OnCreated() {
  solver_ = rope::FindSolver(scene());
  if (!solver_) return;
  SphereCollider* collider = object().Find<SphereCollider>();
  SphereDef def = settings;
  def.position = transform().Position();
  def.rotation = transform().Rotation();
  def.radius = collider ? collider->radius : kRadiusWithoutCollider;
  def.owner = collider ? static_cast<engine::Component*>(collider) : static_cast<engine::Component*>(this);
  id_ = solver_->World().CreateSphere(def);
  solver_->Register(*this);
}

void RigidBody::OnDestroying() {
  if (!solver_) return;
  solver_->World().DestroySphere(id_);
  solver_->Unregister(*this);
  solver_ = nullptr;
}

void RigidBody::OnSolverGone() { solver_ = nullptr; }

float RigidBody::Mass() const { return solver_ ? solver_->World().Mass(id_) : settings.mass; }
void RigidBody::SetMass(float mass) {
  settings.mass = mass;
  if (solver_) solver_->World().SetMass(id_, mass);
}
glm::vec3 RigidBody::Velocity() const { return solver_ ? solver_->World().Velocity(id_) : settings.velocity; }
void RigidBody::SetVelocity(glm::vec3 velocity) {
  settings.velocity = velocity;
  if (solver_) solver_->World().SetVelocity(id_, velocity);
}
glm::vec3 RigidBody::AngularVelocity() const {
  return solver_ ? solver_->World().AngularVelocity(id_) : settings.angularVelocity;
}
void RigidBody::SetAngularVelocity(glm::vec3 velocity) {
  settings.angularVelocity = velocity;
  if (solver_) solver_->World().SetAngularVelocity(id_, velocity);
}
bool RigidBody::UseGravity() const { return settings.useGravity; }
void RigidBody::SetUseGravity(bool useGravity) {
  settings.useGravity = useGravity;
  if (solver_) solver_->World().SetUseGravity(id_, useGravity);
}
bool RigidBody::IsKinematic() const { return settings.kinematic; }
void RigidBody::SetKinematic(bool kinematic) {
  settings.kinematic = kinematic;
  if (solver_) solver_->World().SetKinematic(id_, kinematic);
}

void RigidBody::SetConstraints(Constraints constraints) {
  constraints_ = constraints;
  using C = Constraints;
  settings.freezePosition = Locks(constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
  settings.freezeRotation = Locks(constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
  if (!solver_) return;
  solver_->World().SetFreezePosition(id_, settings.freezePosition);
  solver_->World().SetFreezeRotation(id_, settings.freezeRotation);
}

void RigidBody::PushTransformIfKinematic() {
  if (!solver_ || !settings.kinematic) return;
  solver_->World().SetPosition(id_, transform().Position());
  solver_->World().SetRotation(id_, transform().Rotation());
}

void RigidBody::PullTransform() {
  if (!solver_ || settings.kinematic) return;
  transform().SetPosition(solver_->World().Position(id_));
  transform().SetRotation(solver_->World().Rotation(id_));
}

}  // namespace physics
