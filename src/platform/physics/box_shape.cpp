/*
 * Prepares a box once for repeated distance queries. From normalizes the rotation and caches its
 * inverse and the world-axis bounds; SignedDistance then measures in the box's own frame and turns
 * only the normal back.
 */
#include "physics/box_shape.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace physics {

BoxShape BoxShape::From(const BoxDef& def, int colliderIndex) {
  BoxShape box;
  box.center = def.center;
  box.halfExtents = glm::abs(def.halfExtents);
  box.rotation = glm::normalize(def.rotation);
  box.inverseRotation = glm::inverse(box.rotation);
  box.axisAligned = box.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Rounding in the rotated extents must not make the bounds smaller than the box.
  constexpr float kBoundsMargin = 1e-4f;
  const glm::mat3 axes = glm::mat3_cast(box.rotation);
  // Sums each turned axis's reach: a unit half-extent cube turned 45 degrees about z reaches 0.707
  // + 0.707 = 1.414 along x, plus the margin.
  box.boundsHalfExtents = glm::abs(axes[0]) * box.halfExtents.x + glm::abs(axes[1]) * box.halfExtents.y +
                          glm::abs(axes[2]) * box.halfExtents.z + kBoundsMargin;
  box.collider = colliderIndex;
  return box;
}

float BoxShape::SignedDistance(const glm::vec3& point, glm::vec3& outwardNormal) const {
  const glm::vec3 local = axisAligned ? point - center : inverseRotation * (point - center);
  const glm::vec3 outside = glm::abs(local) - halfExtents;
  const glm::vec3 clampedOutside = glm::max(outside, glm::vec3(0.0f));
  const float outsideLength = glm::length(clampedOutside);
  glm::vec3 localNormal;
  float distance;
  if (outsideLength > 0.0f) {
    localNormal = glm::sign(local) * clampedOutside / outsideLength;
    distance = outsideLength;
  } else {
    // Inside: leave through the nearest face.
    int axis = 0;
    // All components are zero or negative here, so the largest is the nearest face: (-0.5, -2, -3)
    // leaves along x at distance -0.5.
    for (int i = 1; i < 3; ++i) {
      if (outside[i] > outside[axis]) {
        axis = i;
      }
    }
    localNormal = glm::vec3(0.0f);
    // Not glm::sign, which gives 0 at the centre and would leave no normal.
    localNormal[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    distance = outside[axis];
  }
  outwardNormal = axisAligned ? localNormal : rotation * localNormal;
  return distance;
}

}  // namespace physics
