/*
 * Turns the scene's camera, shake and walls into the values a frame is drawn with.
 * ShaftTracker::Update works from a CameraDesc, so CameraFrom comes first and an empty result has
 * to be handled before it. The highest camera height is the only state kept between frames; the
 * rest is worked out anew on each call.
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
  // The strict upper test also turns away a zero duration, which would otherwise divide by zero
  // below.
  if (age < 0.0 || !(age < static_cast<double>(shake->duration))) return glm::vec3(0.0f);
  const float t = static_cast<float>(age);
  const float fade = 1.0f - t / shake->duration;
  // Two sines at unrelated rates, so the picture wanders rather than swings on a line.
  const float phase = kTwoPi * shake->frequency * t;
  // Squaring the fade makes the shake die down quickly: halfway through, a quarter of the
  // amplitude is left.
  const float strength = shake->amplitude * fade * fade;
  return {strength * std::sin(phase), strength * 0.8f * std::sin(1.37f * phase + 1.1f), 0.0f};
}

// A box that reaches across centerX counts for neither side. With centerX 0 and inner faces at
// -2.5 and 2, the result is 2.
std::optional<float> ShaftHalfWidth(Walls walls, float centerX) {
  std::optional<float> left, right;  // distances from centerX to the inner faces
  for (const physics::BoxCollider* box : walls) {
    const engine::Transform& transform = box->transform();
    const float x = transform.Position().x + box->center.x * transform.LocalScale().x;
    // The absolute value keeps the half width positive under a mirrored, negative scale.
    const float half = 0.5f * std::abs(box->size.x * transform.LocalScale().x);
    if (x + half < centerX) left = std::min(left.value_or(INFINITY), centerX - (x + half));
    if (x - half > centerX) right = std::min(right.value_or(INFINITY), (x - half) - centerX);
  }
  if (!left || !right) return std::nullopt;
  const float halfWidth = std::min(*left, *right);
  return halfWidth >= kMinHalfWidth ? std::optional<float>(halfWidth) : std::nullopt;
}

ShaftDesc ShaftTracker::Update(Walls walls, const CameraDesc& camera, const engine::ShaftLook* look) {
  // The top is raised before the depth is taken, so the depth is never negative. A camera that
  // starts at 10, climbs to 12 and sinks to 5 gives 0, 0 and 7.
  topY_ = std::max(topY_.value_or(camera.position.y), camera.position.y);
  ShaftDesc shaft;
  if (look && look->Enabled()) {
    shaft.metersToDeepest = look->metersToDeepest;
    shaft.backWallZ = look->backWallZ;
    shaft.bandSpacing = look->bandSpacing;
    shaft.topColor = look->topColor;
    shaft.deepColor = look->deepColor;
    shaft.lampColor = look->lampColor;
  }
  shaft.depthMeters = *topY_ - camera.position.y;
  // Without a usable width the ShaftDesc keeps its own default.
  if (const std::optional<float> halfWidth = ShaftHalfWidth(walls, camera.position.x)) shaft.halfWidth = *halfWidth;
  return shaft;
}

}  // namespace gfx
