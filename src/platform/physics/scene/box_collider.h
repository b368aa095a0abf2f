#pragma once
// A static box in the scene's physics world (a wall of the shaft), placed by its transform.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "physics/ids.h"

namespace rope {
class SolverComponent;
}

namespace physics {

class BoxCollider : public engine::Component {
 public:
  glm::vec3 size{1.0f};    // full extents, in the object's space
  glm::vec3 center{0.0f};  // offset from the object's position

 protected:
  void OnCreated() override;
  void OnDestroying() override;

 private:
  rope::SolverComponent* solver_ = nullptr;
  BoxId id_{};
};

}  // namespace physics
