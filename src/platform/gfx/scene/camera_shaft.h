#pragma once
// The frame's camera from the scene's main camera, and the shaft around it: its depth is how
// far the camera has gone below the highest point it has been at, and its walls and look are as
// the Backdrop on the camera's object says (plain grey rock without one). A CameraShake on the
// camera's object jitters the picture, not the transform.
#include <optional>

#include "engine/camera.h"
#include "engine/renderers.h"
#include "gfx/frame_desc.h"

namespace gfx {

// Empty without a camera. aspect (width / height) sets the vertical angle of a camera that keeps
// its horizontal one.
std::optional<CameraDesc> CameraFrom(const engine::Camera* camera, float aspect);

// How far a shake moves the picture `now` (game seconds): across the view (x and y), easing out
// to nothing at the end of its duration; zero without a shake or outside it.
glm::vec3 ShakeOffset(const engine::CameraShake* shake, double now);

// The distance from x = centerX to the nearer of the side walls' inner faces, or empty unless
// centerX lies between them with at least half a unit to each.
std::optional<float> ShaftHalfWidth(float leftWallX, float rightWallX, float centerX);

class ShaftTracker {
 public:
  // The shaft around the camera; remembers the highest camera height as the top. backdrop may be
  // null.
  ShaftDesc Update(const CameraDesc& camera, const engine::Backdrop* backdrop);

 private:
  std::optional<float> topY_;
};

}  // namespace gfx
