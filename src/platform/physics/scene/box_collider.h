#pragma once
// A static box in the scene's physics world (a wall of the shaft), placed by its transform.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "physics/ids.h"

namespace physics {

class WorldComponent;

class BoxCollider : public engine::Component {
 public:
  glm::vec3 size{1.0f};    // full extents, in the object's space
  glm::vec3 center{0.0f};  // offset from the object's position

 protected:
  void OnCreated() override;
  void OnDestroying() override;

 private:
  WorldComponent* world_ = nullptr;
  BoxId id_{};
};

}  // namespace physics
