/*
 * Turns a camera and the components beside it into plain values for one frame: a view, a shake
 * offset and the shaft's measures. The free functions keep nothing between calls; ShaftTracker
 * carries one value, a top height that never falls. Its Update reads a CameraDesc, taking depth
 * from the y and wall distance from the x.
 */
#include "gfx/scene/camera_shaft.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace gfx {
namespace {

// Narrower than this the shaft would hide the ropes' ends; such walls are not the shaft's.
constexpr float kMinHalfWidth = 0.5f;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

std::optional<CameraDesc> CameraFrom(const engine::Camera* camera, float aspect) {
  if (!camera) return std::nullopt;
  CameraDesc desc;
  desc.position = camera->transform().Position();
  desc.rotation = camera->transform().Rotation();
  desc.verticalFovDegrees = camera->VerticalFieldOfView(aspect);
  desc.nearPlane = camera->nearClip;
  desc.farPlane = camera->farClip;
  return desc;
}

glm::vec3 ShakeOffset(const engine::CameraShake* shake, double now) {
  if (!shake || !shake->Enabled() || shake->PlayCount() == 0) return glm::vec3(0.0f);
  const double age = now - shake->StartedAt();
  // The negated test also catches a NaN duration, and a zero duration ends here, before the
  // division below.
  if (age < 0.0 || !(age < static_cast<double>(shake->duration))) return glm::vec3(0.0f);
  const float t = static_cast<float>(age);
  const float fade = 1.0f - t / shake->duration;
  // Two sines at unrelated rates, so the picture wanders rather than swings on a line.
  const float phase = kTwoPi * shake->frequency * t;
  // Squaring the fade leaves a quarter of the amplitude at half the duration.
  const float strength = shake->amplitude * fade * fade;
  return {strength * std::sin(phase), strength * 0.8f * std::sin(1.37f * phase + 1.1f), 0.0f};
}

std::optional<float> ShaftHalfWidth(float leftWallX, float rightWallX, float centerX) {
  // Negative when centerX lies outside the walls, so the minimum test rejects that too; walls at
  // -3 and 5 with centerX 2 give 3.
  const float halfWidth = std::min(centerX - leftWallX, rightWallX - centerX);
  return halfWidth >= kMinHalfWidth ? std::optional<float>(halfWidth) : std::nullopt;
}

ShaftDesc ShaftTracker::Update(const CameraDesc& camera, const engine::Backdrop* backdrop) {
  // Comes before the backdrop check, so the top is tracked without a backdrop too. Camera heights
  // of 10, 4 and 12 in turn give depths 0, 6 and 0.
  topY_ = std::max(topY_.value_or(camera.position.y), camera.position.y);
  ShaftDesc shaft;
  shaft.depthMeters = *topY_ - camera.position.y;
  if (!backdrop || !backdrop->Enabled()) return shaft;
  if (const std::optional<float> halfWidth =
          ShaftHalfWidth(backdrop->leftWallX, backdrop->rightWallX, camera.position.x))
    shaft.halfWidth = *halfWidth;
  shaft.metersToDeepest = backdrop->metersToDeepest;
  shaft.backWallZ = backdrop->backWallZ;
  shaft.bandSpacing = backdrop->bandSpacing;
  shaft.topColor = backdrop->topColor;
  shaft.deepColor = backdrop->deepColor;
  shaft.lampColor = backdrop->lampColor;
  return shaft;
}

}  // namespace gfx
