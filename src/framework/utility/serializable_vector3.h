#pragma once
// Three floats that serialise as {"x", "y", "z"}; converts to and from the engine's vector
// through Vector3Extensions.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace vesk::framework::utility {

class SerializableVector3 {
 public:
  SerializableVector3() = default;  // for deserialising
  SerializableVector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  explicit SerializableVector3(const glm::vec3& vector) : x(vector.x), y(vector.y), z(vector.z) {}

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  bool operator==(const SerializableVector3&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SerializableVector3, x, y, z)

}  // namespace vesk::framework::utility
