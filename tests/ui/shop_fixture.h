#pragma once
// The real game scene in a test engine, for the shop and the settings panel: fixed 1/60 s
// frames, preferences in memory or in a folder (for a second launch), the log and the analytics
// lines captured, ads that load at once. OnFirstFrame hooks run with the first frame, so a test may
// seed the store and set the panel's fields between Launch() and its first Frames().
#include <filesystem>
#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_test.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/ui_hit_test.h"
#include "framework/core/singleton_scene.h"
#include "game/player_manager.h"
#include "game/stored_keys.h"
#include "gameplay/ball_spawner.h"
#include "scenes/game_scene.h"
#include "scenes/scene_index.h"
#include "support/sdk_support.h"
#include "ui/ui_settings.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using test_support::kFrame;

class ShopTest : public ::testing::Test {
 protected:
  ~ShopTest() override { Quit(); }

  void Launch(std::filesystem::path folder = {}) {
    Quit();
    engine::EngineSettings settings;
    settings.dataFolder = std::move(folder);
    if (checkStoredKeys) settings.storedKeyRules = keys::Rules();
    engine_ = std::make_unique<engine::Engine>(settings);
    singletonScene_.emplace(engine_->GetScene());
    engine_->RegisterScene(scenes::kGameSceneIndex, scenes::BuildGameScene);
    engine_->LoadSceneNow(scenes::kGameSceneIndex);
  }
  // Ends the launch; the store is on disk when it has a folder.
  void Quit() {
    singletonScene_.reset();
    engine_.reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Tick(kFrame);
  }
  // Taps the play area every few frames until the condition holds; false if not within limit.
  template <class Condition>
  bool TapUntil(Condition condition, int limit = 3600) {
    for (int frame = 0; frame < limit; ++frame) {
      if (condition()) return true;
      if (frame % 10 == 0) engine_->Touch().QueuePress(engine_->ScreenSize() * glm::vec2(0.5f, 0.55f));
      engine_->Tick(kFrame);
    }
    return condition();
  }
  // A finger on the button's centre; false when something else would take the press.
  bool Press(const engine::Ref<engine::Button>& button) {
    const engine::Button* target = button.Get();
    if (!target) return false;
    const engine::Canvas* canvas = engine::CanvasOf(target->object());
    const glm::vec2 screen = engine_->ScreenSize();
    const glm::vec2 canvasSize = engine::CanvasSizeFor(*canvas, screen);
    const glm::vec2 point = engine::CanvasRectOf(target->object(), canvasSize).Center() * (screen / canvasSize);
    if (engine::ButtonAt(engine_->GetScene(), point, screen) != target) return false;
    engine_->Touch().QueuePress(point);
    engine_->Tick(kFrame);
    return true;
  }

  template <class T>
  T& Only() const {
    T* found = engine_->GetScene().FindFirst<T>();
    if (!found) throw std::logic_error("the game scene lacks a component");
    return *found;
  }
  UiSettings& ui() const { return Only<UiSettings>(); }
  BallSpawner& spawner() const { return Only<BallSpawner>(); }
  vesk::game::PlayerManager& manager() const { return Only<vesk::game::PlayerManager>(); }
  engine::PreferenceStore& prefs() const { return engine_->Prefs(); }
  engine::Engine& eng() const { return *engine_; }

  static bool Shown(const engine::Component* element) { return element && element->object().IsOnInTree(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& element) {
    return Shown(static_cast<const engine::Component*>(element.Get()));
  }

  // The store checks every key against the game's rules on loading, as the program's does.
  bool checkStoredKeys = false;
  services_testing::AdNetworkScope ads;
  services_testing::AnalyticsCapture analytics;
  engine::LogCapture log;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::optional<vesk::framework::core::SingletonScene::Scope> singletonScene_;
};

}  // namespace shop_testing
