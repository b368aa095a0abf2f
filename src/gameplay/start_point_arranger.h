#pragma once
// Keeps its object a fixed height above the main camera (x follows the camera, z is 0).
#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ref.h"

class StartPointArranger : public engine::Component {
 public:
  float Offset() const { return offset; }
  void SetOffset(float value) { offset = value; }
  float offset = 0.5f;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::Camera> _mainCamera;
  glm::vec3 _currentCameraPosition{0.0f};
};
