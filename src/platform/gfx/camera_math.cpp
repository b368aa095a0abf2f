/*
 * Builds view and projection matrices from a camera description, builds rotations from directions,
 * and maps world points to window pixels. Degenerate input is clamped or given a fallback axis, so
 * that divisions and normalisations stay defined. ProjectToPixel relies on the matrices that
 * ComputeCameraMatrices returns.
 */
#include "gfx/camera_math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gfx {
namespace {

constexpr float kMinNearPlane = 1e-3f;  // keeps the depth range finite
constexpr float kMinPlaneGap = 1e-2f;   // far must lie beyond near
constexpr float kMinFovDegrees = 1.0f;  // a usable lens, not a degenerate one
constexpr float kMaxFovDegrees = 170.0f;
constexpr float kMinAspect = 1e-4f;      // a zero-height window must not divide by zero
constexpr float kParallelLimit = 1e-6f;  // |cross| below this: forward and up are parallel

}  // namespace

CameraMatrices ComputeCameraMatrices(const CameraDesc& camera, float aspect) {
  CameraMatrices out;
  // The columns of the rotation matrix are the camera's local axes in world space.
  const glm::mat3 basis = glm::mat3_cast(glm::normalize(camera.rotation));
  out.position = camera.position;
  out.right = basis[0];
  out.up = basis[1];
  out.forward = basis[2];

  const float nearPlane = std::max(camera.nearPlane, kMinNearPlane);
  // Uses the clamped near plane: near 0 and far 0 become 0.001 and 0.011.
  const float farPlane = std::max(camera.farPlane, nearPlane + kMinPlaneGap);
  const float fov = std::clamp(camera.verticalFovDegrees, kMinFovDegrees, kMaxFovDegrees);
  out.view = glm::lookAtLH(out.position, out.position + out.forward, out.up);
  out.projection =
      glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, kMinAspect), nearPlane, farPlane);
  out.viewProjection = out.projection * out.view;
  return out;
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::length(forward) < kParallelLimit) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 z = glm::normalize(forward);
  glm::vec3 x = glm::cross(up, z);
  // Looking straight up with up = +y makes the first cross product zero; this one gives x = (1, 0,
  // 0), and y then becomes (0, 0, -1). If forward also lies along z, the next line picks the world
  // x axis.
  if (glm::length(x) < kParallelLimit) x = glm::cross(glm::vec3(0.0f, 0.0f, -1.0f), z);
  if (glm::length(x) < kParallelLimit) x = glm::vec3(1.0f, 0.0f, 0.0f);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

std::optional<glm::vec2> ProjectToPixel(const CameraMatrices& camera, glm::vec3 world,
                                        glm::vec2 viewportSize) {
  const glm::vec4 clip = camera.viewProjection * glm::vec4(world, 1.0f);
  // With this projection w is the depth along the view direction, so the test also avoids dividing
  // by zero. Points beyond the sides still return a pixel, outside the viewport.
  if (clip.w <= kMinNearPlane) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // For an 800x600 viewport, ndc (0.5, 0.5) gives pixel (600, 150).
  return glm::vec2((ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y);
}

}  // namespace gfx
