#pragma once
// The frame's camera from the scene's main camera, and the shaft around it: its depth is how
// far the camera has gone below the highest point it has been at, its side walls stand where
// the scene's static walls (box colliders left and right of the camera) have their inner faces,
// and it looks as the ShaftLook on the camera's object says (plain grey rock without one). A
// CameraShake on the camera's object jitters the picture, not the transform.
#include <optional>
#include <span>

#include "engine/camera.h"
#include "engine/renderers.h"
#include "gfx/frame_desc.h"
#include "physics/scene/box_collider.h"

namespace gfx {

using Walls = std::span<const physics::BoxCollider* const>;

// Empty without a camera. aspect (width / height) sets the vertical angle of a camera that keeps
// its horizontal one.
std::optional<CameraDesc> CameraFrom(const engine::Camera* camera, float aspect);

// How far a shake moves the picture `now` (game seconds): across the view (x and y), easing out
// to nothing at the end of its duration; zero without a shake or outside it.
glm::vec3 ShakeOffset(const engine::CameraShake* shake, double now);

// The distance from x = centerX to the nearer of the innermost wall faces on either side, or
// empty when one side has no wall.
std::optional<float> ShaftHalfWidth(Walls walls, float centerX);

class ShaftTracker {
 public:
  // The shaft around the camera; remembers the highest camera height as the top. look may be
  // null.
  ShaftDesc Update(Walls walls, const CameraDesc& camera, const engine::ShaftLook* look);

 private:
  std::optional<float> topY_;
};

}  // namespace gfx
