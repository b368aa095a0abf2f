#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace physics {

// A static oriented box, e.g. a wall of the shaft. Balls collide with it; rope particles do not.
struct BoxDef {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  void* owner = nullptr;
};

}  // namespace physics
