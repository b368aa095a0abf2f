#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace physics {

// One flag per world axis; used to freeze a body's position or rotation along that axis.
struct AxisLocks {
  bool x = false;
  bool y = false;
  bool z = false;
};

// Settings of a rigid sphere, Box2D style: fill what differs from the defaults.
//
// Mass: a mass of 0 or below (or not a finite number) is kept as the body's stored mass, so
// reading it back gives what was written, but the solver then weighs the body as
// kDefaultSolveMass. The game zeroes every ball's mass after a cut and expects the balls to go
// on falling and colliding as before; a zero mass taken literally would make them immovable
// (infinite mass) or divide by zero.
struct SphereDef {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second
  float radius = 0.12f;
  float mass = 1.0f;
  bool useGravity = true;
  bool kinematic = false;  // moved only by its owner (and its own velocity), never by contacts
  AxisLocks freezePosition;
  AxisLocks freezeRotation;
  void* owner = nullptr;  // opaque handle the engine wrapper fills in (e.g. its component)
};

// The mass the solver uses for a body whose stored mass is not positive.
inline constexpr float kDefaultSolveMass = 1.0f;

}  // namespace physics
