#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "physics/box_def.h"

namespace physics {

// A static oriented box with its inverse rotation cached for the narrow phase.
struct BoxShape {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 boundsHalfExtents{0.5f};  // of the world-axis box around it, slightly widened
  bool axisAligned = true;             // no rotation: the distance needs no turning
  int collider = -1;

  static BoxShape From(const BoxDef& def, int colliderIndex);

  // Signed distance from a point to the surface (negative inside) and the outward unit normal
  // at the nearest surface point.
  float SignedDistance(const glm::vec3& point, glm::vec3& outwardNormal) const;
  // True when the point is surely farther than `distance` from the box (its world-axis bounds
  // are): a cheap test that spares most balls the exact one.
  bool IsSurelyFartherThan(const glm::vec3& point, float distance) const {
    const glm::vec3 outside = glm::max(glm::abs(point - center) - boundsHalfExtents, glm::vec3(0.0f));
    return glm::dot(outside, outside) >= distance * distance;
  }
};

}  // namespace physics
