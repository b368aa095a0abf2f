/*
 * Finds the game's buttons in a scene and presses them on behalf of keys, bots and tests. A press
 * by touch first needs a point where the button would really receive it, and is then queued at
 * that point. The sell key takes a shorter way and clicks its button directly.
 */
#include "program/game_controls.h"

#include "engine/engine.h"
#include "engine/ui_hit_test.h"
#include "gfx/scene/screen_ui.h"
#include "scenes/play_area.h"
#include "sdk/ads/ad_layer.h"
#include "ui/ui_settings.h"

namespace program {
namespace {

const UiSettings* Shop(const engine::Scene& scene) { return scene.FindFirst<UiSettings>(); }

}  // namespace

engine::Button* SellButton(const engine::Scene& scene) {
  const UiSettings* shop = Shop(scene);
  return shop ? shop->sellButton.Get() : nullptr;
}

engine::Button* SettingsButton(const engine::Scene& scene) {
  const UiSettings* shop = Shop(scene);
  return shop ? shop->settingsButton.Get() : nullptr;
}

std::optional<glm::vec2> ScreenCentreOf(const engine::Button& button, glm::vec2 screenSize) {
  const std::optional<engine::Rect> rect = gfx::ScreenRectOf(button.object(), screenSize);
  if (!rect) return std::nullopt;
  return rect->Center();
}

// The answer tells the caller which action the key stood for; the browser game uses it to note a
// sale in its session.
KeyAction PlayKey(std::string_view key, engine::Engine& engine, host::Host& host) {
  if (key == "Space") {
    host.PressAt(scenes::PlayAreaPoint(engine.ScreenSize()));
    return KeyAction::Tap;
  }
  if (key == "S") {
    PressSellKey(engine);
    return KeyAction::Sell;
  }
  return KeyAction::None;
}

void PressSellKey(engine::Engine& engine) {
  // Nothing goes through the touch queue and PressPoint is not asked, so the button's place on the
  // screen plays no part.
  if (engine::Button* sell = SellButton(engine.GetScene())) sell->Click();
}

std::optional<glm::vec2> PressPoint(const engine::Engine& engine, const engine::Button* button) {
  // Null is accepted, so the result of a button lookup can be passed straight in.
  if (!button || !button->acceptsPresses || !button->IsRunning()) return std::nullopt;
  const glm::vec2 screen = engine.ScreenSize();
  const std::optional<glm::vec2> centre = ScreenCentreOf(*button, screen);
  // The hit test at the button's own centre must find this very button; if another one lies over
  // it there, no point is given.
  if (!centre || engine::ButtonAt(button->scene(), *centre, screen) != button) return std::nullopt;
  return centre;
}

bool PressButton(engine::Engine& engine, const engine::Button* button) {
  const std::optional<glm::vec2> point = PressPoint(engine, button);
  if (point) engine.Touch().QueuePress(*point);
  // True means that the press was queued, not that the button has already clicked.
  return point.has_value();
}

engine::Button* HouseAdCloseButton(const engine::Scene& scene) {
  const sdk::ads::AdLayer* layer = scene.FindFirst<sdk::ads::AdLayer>();
  return layer ? layer->CloseButton().Get() : nullptr;
}

gfx::UiPoseTable GameUiPoses() {
  // The sell button bounces up to a larger size while selling pays (the ball cap is passed) and
  // eases back when it closes.
  constexpr float kOpenScale = 1.12f;
  // Closed starts at the scale where Open ends, 1.12, so the button does not jump between the two
  // poses.
  return {{"Open", {.fromScale = 1.0f, .toScale = kOpenScale, .seconds = 0.45f, .overshoot = 2.2f}},
          {"Closed", {.fromScale = kOpenScale, .toScale = 1.0f, .seconds = 0.2f}}};
}

}  // namespace program
