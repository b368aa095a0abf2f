#pragma once
// A perspective camera. The scene's main camera is the first running camera marked isMain.
#include "engine/color.h"
#include "engine/component.h"

namespace engine {

class Camera : public Component {
 public:
  bool isMain = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.05f, 0.05f, 0.1f, 1.0f};
};

}  // namespace engine
