#pragma once
// Camera matrices in the scene's left-handed frame (camera looks along its local +z) and
// the projection of world points to window pixels, shared by the renderer and its tests.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "gfx/frame_desc.h"

namespace gfx {

struct CameraMatrices {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

// aspect = width / height; out-of-range planes or field of view are clamped to usable ones.
CameraMatrices ComputeCameraMatrices(const CameraDesc& camera, float aspect);

// The rotation whose +z points along forward and whose +y leans towards up.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// Window pixel of a world point (origin top-left, y down); empty when it is behind the camera.
std::optional<glm::vec2> ProjectToPixel(const CameraMatrices& camera, glm::vec3 world,
                                        glm::vec2 viewportSize);

}  // namespace gfx
