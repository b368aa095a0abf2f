#include "physics/box_shape.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace physics {

BoxShape BoxShape::From(const BoxDef& def, int colliderIndex) {
  BoxShape box;
  box.center = def.center;
  box.halfExtents = glm::abs(def.halfExtents);
  box.rotation = glm::normalize(def.rotation);
  box.inverseRotation = glm::inverse(box.rotation);
  box.collider = colliderIndex;
  return box;
}

float BoxShape::SignedDistance(const glm::vec3& point, glm::vec3& outwardNormal) const {
  const glm::vec3 local = inverseRotation * (point - center);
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
    for (int i = 1; i < 3; ++i) {
      if (outside[i] > outside[axis]) {
        axis = i;
      }
    }
    localNormal = glm::vec3(0.0f);
    localNormal[axis] = local[axis] < 0.0f ? -1.0f : 1.0f;
    distance = outside[axis];
  }
  outwardNormal = rotation * localNormal;
  return distance;
}

}  // namespace physics
