#pragma once
// Conversions between the serialisable vector and the engine's vector.
#include <glm/vec3.hpp>

#include "framework/utility/serializable_vector3.h"

namespace vesk::framework::extensions {

class Vector3Extensions {
 public:
  Vector3Extensions() = delete;

  static glm::vec3 ToVector3(const utility::SerializableVector3& vector) { return {vector.x, vector.y, vector.z}; }
  static utility::SerializableVector3 FromVector3(const glm::vec3& vector) {
    return utility::SerializableVector3(vector);
  }
};

}  // namespace vesk::framework::extensions
