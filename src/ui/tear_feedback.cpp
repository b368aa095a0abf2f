/*
 * Turns a rise in the count of torn ropes into a camera shake and a rising popup. Each late frame
 * compares the count with the last one seen, starts the effect if it grew, and then moves and
 * fades a running popup in the same frame. The popup ends when its time is up or when no depth
 * label is on to stand beside.
 */
#include "ui/tear_feedback.h"

#include <algorithm>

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
    // Stored after a fall too: when a sale takes 5 to 0, the next tear, 0 to 1, shows again. Two
    // tears within one frame give one popup.
    seenCuts_ = manager->cutRopeCount;
  }
  engine::TextLabel* label = popup.Get();
  if (!showing_ || !label) return;
  const float age = static_cast<float>(engine().GetTime().GameSeconds() - shownAt_);
  const engine::Transform* depth = DepthLabel();
  // This exit also guards the division below: with popupSeconds at 0 the age has already reached
  // it.
  if (age >= popupSeconds || !depth) {
    showing_ = false;
    label->object().SetSwitchedOn(false);
    return;
  }
  const float progress = age / popupSeconds;
  // Quick at first, then slowing: at half time this is 0.75, so the popup has risen 0.45 of its
  // 0.6 units.
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  label->transform().SetPosition(depth->Position() + besideLabel + glm::vec3(0.0f, riseUnits * eased, 0.0f));
  // Above 1 until progress reaches 0.45, hence the clamp; at 0.725 it is 0.275 / 0.55, or half
  // strength.
  label->color.a = fullAlpha_ * std::clamp((1.0f - progress) / (1.0f - kHoldShare), 0.0f, 1.0f);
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
