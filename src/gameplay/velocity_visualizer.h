#pragma once
// A debugging aid: one red ray per rope particle along its velocity over one fixed step. Rays
// are handed to a debug-draw callback; without one nothing is drawn.
#include <functional>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "rope/scene/simulated_rope.h"

class VelocityVisualizer : public engine::Component {
 public:
  using DrawRay = std::function<void(glm::vec3 from, glm::vec3 direction, engine::Color color)>;
  // Draws the rays (the editor view's gizmos); nothing when the rope is not loaded.
  void DrawGizmos(const DrawRay& drawRay) const;

 protected:
  void OnCreated() override;

 private:
  engine::Ref<rope::SimulatedRope> actor;
};
