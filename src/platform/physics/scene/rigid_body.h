#pragma once
// A rigid ball in the scene's physics world. Needs a SphereCollider on the same object (its
// radius; 0.5 without one). Dynamic bodies move their transform after every physics step;
// kinematic bodies follow their transform and are never pushed by contacts.
//
// A mass of 0 or below is kept as written, and the solver weighs such a body as
// physics::kDefaultSolveMass, so it goes on falling and colliding as before.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "physics/ids.h"
#include "physics/sphere_def.h"

namespace physics {

class WorldComponent;

class RigidBody : public engine::Component {
 public:
  float Mass() const;
  void SetMass(float mass);
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 velocity);
  bool UseGravity() const;
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const;
  void SetKinematic(bool kinematic);
  // The axes the body may not move along and those it may not turn about; both are replaced.
  void SetLocks(AxisLocks position, AxisLocks rotation = {});

  // Settings used when the body enters the world (before OnCreated) and kept while it is out of it.
  SphereDef settings;

  // Used by the world.
  bool InWorld() const { return world_ != nullptr; }
  void PushTransformIfKinematic();
  void PullTransform();
  void OnWorldGone();

 protected:
  void OnCreated() override;
  void OnDestroying() override;

 private:
  WorldComponent* world_ = nullptr;
  SphereId id_{};
};

}  // namespace physics
