#include "ui/tear_feedback.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "game/player_manager.h"

namespace {

// The popup holds its full strength for this share of its time, then fades.
constexpr float kHoldShare = 0.45f;

}  // namespace

std::string TearFeedback::PopupText(int metres) {
  std::string text(1, '+');
  text += std::to_string(metres);
  text += " M";
  return text;
}

void TearFeedback::OnFirstFrame() {
  // Starting from the present count keeps earlier tears from setting off a popup.
  if (const vesk::game::PlayerManager* manager = playerManager.Get()) seenCuts_ = manager->cutRopeCount;
  if (engine::TextLabel* label = popup.Get()) {
    fullAlpha_ = label->color.a;
    label->text = PopupText(metresPerTear);
    label->object().SetSwitchedOn(false);
  }
}

void TearFeedback::OnLateFrame() {
  if (const vesk::game::PlayerManager* manager = playerManager.Get()) {
    // The count only grows between sales, and a sale sets it back to 0.
    if (manager->cutRopeCount > seenCuts_) Show();
    seenCuts_ = manager->cutRopeCount;
  }
  engine::TextLabel* label = popup.Get();
  if (!showing_ || !label) return;
  const float age = static_cast<float>(engine().GetTime().GameSeconds() - shownAt_);
  const engine::Transform* depth = DepthLabel();
  if (age >= popupSeconds || !depth) {
    showing_ = false;
    label->object().SetSwitchedOn(false);
    return;
  }
  const float progress = age / popupSeconds;
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  label->transform().SetPosition(BelowTopBar(depth->Position() + besideLabel + glm::vec3(0.0f, riseUnits * eased, 0.0f)));
  label->color.a = fullAlpha_ * std::clamp((1.0f - progress) / (1.0f - kHoldShare), 0.0f, 1.0f);
}

namespace {

// The tangent of half the camera's vertical angle on a screen of this aspect. The popup's place is
// part of the game's state, so it must come out the same on every platform (a browser session
// plays again natively): plain arithmetic only, no library tangent, whose last digit differs.
float HalfViewTangent(const engine::Camera& camera, float aspect) {
  const auto tangent = [](double radians) {
    double sine = 0.0, cosine = 0.0, term = 1.0;
    for (int n = 0; n < 24; ++n) {  // Taylor series: far past float precision under 90 degrees
      if (n % 2 == 0) {
        cosine += (n % 4 == 0 ? 1.0 : -1.0) * term;
      } else {
        sine += (n % 4 == 1 ? 1.0 : -1.0) * term;
      }
      term *= radians / static_cast<double>(n + 1);
    }
    return sine / cosine;
  };
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  if (camera.horizontalFieldOfView > 0.0f && aspect > 0.0f)
    return static_cast<float>(tangent(0.5 * static_cast<double>(camera.horizontalFieldOfView) * kRadiansPerDegree) /
                              static_cast<double>(aspect));
  return static_cast<float>(tangent(0.5 * static_cast<double>(camera.fieldOfView) * kRadiansPerDegree));
}

}  // namespace

glm::vec3 TearFeedback::BelowTopBar(glm::vec3 position) const {
  const engine::Camera* view = camera.Get();
  const engine::Canvas* canvas = screenCanvas.Get();
  const glm::vec2 screen = engine().ScreenSize();
  if (!view || !canvas || !(topBarHeight > 0.0f) || !(screen.x > 0.0f && screen.y > 0.0f)) return position;
  const glm::vec2 canvasSize = engine::CanvasSizeFor(*canvas, screen);
  // The bar's lower edge as a height on the screen (-1 bottom .. 1 top), as the view's tangent.
  const float edge = 1.0f - 2.0f * topBarHeight / canvasSize.y;
  const float halfTan = HalfViewTangent(*view, screen.x / screen.y);
  const float limit = edge * halfTan;
  // The popup's top in the camera's frame (looking along +z), and how it moves with world y.
  const glm::quat toCamera = glm::inverse(view->transform().Rotation());
  const glm::vec3 top = toCamera * (position + glm::vec3(0.0f, popupHalfHeight, 0.0f) - view->transform().Position());
  const glm::vec3 up = toCamera * glm::vec3(0.0f, 1.0f, 0.0f);
  if (top.z <= 0.0f || top.y / top.z <= limit) return position;
  const float lower = (limit * top.z - top.y) / (up.y - limit * up.z);
  return position + glm::vec3(0.0f, lower, 0.0f);
}

// A tear during a running popup restarts it from age 0. The shake plays even when there is no
// popup label.
void TearFeedback::Show() {
  if (engine::CameraShake* shake = cameraShake.Get()) shake->Play();
  engine::TextLabel* label = popup.Get();
  if (!label) return;
  showing_ = true;
  shownAt_ = engine().GetTime().GameSeconds();
  label->object().SetSwitchedOn(true);
}

const engine::Transform* TearFeedback::DepthLabel() const {
  // The order sets the preference: the current depth label wins if both are on.
  for (const engine::Ref<engine::Transform>& candidate : {currentDepthLabel, bestDepthLabel})
    if (const engine::Transform* label = candidate.Get(); label && label->object().IsOnInTree()) return label;
  return nullptr;
}
