#pragma once
// A perspective camera. The scene's main camera is the first running camera marked isMain.
#include <cmath>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

class Camera : public Component {
 public:
  bool isMain = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  // Above 0: the view keeps this horizontal angle (degrees) on every screen shape, and the
  // vertical angle follows the screen's aspect; 0: fieldOfView holds on every shape.
  float horizontalFieldOfView = 0.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.05f, 0.05f, 0.1f, 1.0f};

  // The vertical angle in degrees on a screen of this aspect (width / height).
  float VerticalFieldOfView(float aspect) const {
    if (!(horizontalFieldOfView > 0.0f) || !(aspect > 0.0f)) return fieldOfView;
    constexpr float kDegreesPerRadian = 57.29578f;
    const float halfWidth = std::tan(0.5f * horizontalFieldOfView / kDegreesPerRadian);
    return 2.0f * std::atan(halfWidth / aspect) * kDegreesPerRadian;
  }
};

// A short shake of the camera's picture (not of its transform, which the scene moves): the view
// jitters by up to amplitude world units, easing out over duration game seconds. Play() starts
// it again; put it on the camera's object.
class CameraShake : public Component {
 public:
  float amplitude = 0.1f;
  float duration = 0.3f;
  float frequency = 25.0f;  // jitters per second

  void Play();
  double StartedAt() const { return startedAt_; }
  int PlayCount() const { return playCount_; }

 private:
  double startedAt_ = 0.0;
  int playCount_ = 0;
};

}  // namespace engine
