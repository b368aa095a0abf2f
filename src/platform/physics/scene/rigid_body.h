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

enum class Constraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = 7u,
  FreezeRotation = 7u << 3,
  FreezeAll = 63u,
};
inline Constraints operator|(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool Has(Constraints set, Constraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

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
  Constraints GetConstraints() const { return constraints_; }
  void SetConstraints(Constraints constraints);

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
  Constraints constraints_ = Constraints::None;
};

}  // namespace physics
