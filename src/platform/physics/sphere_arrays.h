#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "physics/sphere_def.h"

namespace physics {

// Rigid spheres as structure of arrays, packed densely (index = dense index, not a handle).
struct SphereArrays {
  std::vector<glm::vec3> position;
  std::vector<glm::vec3> previous;  // position at the start of the current substep
  std::vector<glm::vec3> velocity;
  std::vector<glm::vec3> angularVelocity;
  std::vector<glm::quat> orientation;
  std::vector<float> radius;
  std::vector<float> mass;          // as set by the owner; may be 0 (see SphereDef)
  std::vector<float> solveInvMass;  // what the solver uses this step: 0 when kinematic
  std::vector<glm::vec3> linearMask;   // 1 per free axis, 0 per frozen axis
  std::vector<glm::vec3> angularMask;
  std::vector<std::uint8_t> useGravity;
  std::vector<std::uint8_t> kinematic;
  std::vector<int> collider;

  std::size_t size() const { return position.size(); }
  void Append(const SphereDef& def, int colliderIndex);
  // Moves the last sphere into `index` and drops the last.
  void EraseSwap(std::size_t index);
};

glm::vec3 MaskOf(const AxisLocks& locks);
// The velocity, scaled down to maxSpeed if it is faster (WorldDef::maxSpeed).
inline glm::vec3 LimitSpeed(const glm::vec3& velocity, float maxSpeed) {
  const float speed2 = glm::dot(velocity, velocity);
  return speed2 > maxSpeed * maxSpeed ? velocity * (maxSpeed / std::sqrt(speed2)) : velocity;
}
// Inverse mass for the solve: kinematic bodies are immovable, a non-positive mass weighs as
// kDefaultSolveMass.
float SolveInverseMass(float mass, bool kinematic);

}  // namespace physics
