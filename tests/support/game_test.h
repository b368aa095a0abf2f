#pragma once
// The game in a test engine, the one way every test of the game's layer builds it: the engine
// settings the game starts from (scenes::GameEngineSettings, so stored keys keep the rules they
// keep in the game), fixed 1/60 s frames, preferences in memory or in a folder (for a second
// launch), the log and the analytics lines captured, ads that load at once. Launch() builds the
// whole game scene (shop, settings, ads), LaunchPlay() only its play (camera, shaft, ropes, balls,
// labels). The OnFirstFrame hooks run with the first frame, so a test may seed the store or set
// fields between a launch and its first Frames(). Taps land where a player's do, on
// scenes::PlayAreaPoint.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/ui_hit_test.h"
#include "framework/core/singleton_scene.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/stored_keys.h"
#include "scenes/game_engine_settings.h"
#include "scenes/game_scene.h"
#include "scenes/play_area.h"
#include "scenes/play_scene.h"
#include "scenes/scene_index.h"
#include "support/engine_test.h"
#include "support/sdk_support.h"
#include "ui/ui_settings.h"

namespace test_support {

class GameTest : public ::testing::Test {
 protected:
  ~GameTest() override { Quit(); }

  // The whole game scene.
  void Launch(std::filesystem::path folder = {}) { Start(std::move(folder), scenes::BuildGameScene); }
  // Only the play of the game scene.
  void LaunchPlay(std::filesystem::path folder = {}) {
    Start(std::move(folder), [](engine::Scene& scene) { scenes::BuildPlay(scene); });
  }
  // Ends the launch; the store is on disk when it has a folder.
  void Quit() {
    singletonScene_.reset();
    engine_.reset();
  }

  void Frames(int count, double delta = kFrame) {
    for (int i = 0; i < count; ++i) engine_->Tick(delta);
  }
  // Runs frames until the condition holds; false if it did not within `limit` frames.
  template <class Condition>
  bool FramesUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      engine_->Tick(kFrame);
    }
    return condition();
  }
  // A finger down on the play area; it reaches the game with the next frame.
  void Tap() { engine_->Touch().QueuePress(scenes::PlayAreaPoint(engine_->ScreenSize())); }
  // Taps every ten frames until the condition holds; false if it did not within `limit` frames.
  template <class Condition>
  bool TapUntil(Condition condition, int limit = 3600) {
    for (int frame = 0; frame < limit; ++frame) {
      if (condition()) return true;
      if (frame % 10 == 0) Tap();
      engine_->Tick(kFrame);
    }
    return condition();
  }
  // A finger on the button's centre, and the frame that takes it; false when something else would
  // take the press.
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
  vesk::game::PlayerManager& manager() const { return Only<vesk::game::PlayerManager>(); }
  BallSpawner& balls() const { return Only<BallSpawner>(); }
  RopeSpawner& ropes() const { return Only<RopeSpawner>(); }
  UiSettings& ui() const { return Only<UiSettings>(); }
  engine::PreferenceStore& prefs() const { return engine_->Prefs(); }
  engine::Engine& eng() const { return *engine_; }

  static bool Shown(const engine::Component* element) { return element && element->object().IsOnInTree(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& element) {
    return Shown(static_cast<const engine::Component*>(element.Get()));
  }

  services_testing::AdNetworkScope ads;
  services_testing::AnalyticsCapture analytics;
  engine::LogCapture log;

 private:
  template <class Build>
  void Start(std::filesystem::path folder, Build build) {
    Quit();
    engine_ = std::make_unique<engine::Engine>(scenes::GameEngineSettings(std::move(folder), true));
    singletonScene_.emplace(engine_->GetScene());
    engine_->RegisterScene(scenes::kGameSceneIndex, build);
    engine_->LoadSceneNow(scenes::kGameSceneIndex);
  }

  std::unique_ptr<engine::Engine> engine_;
  std::optional<vesk::framework::core::SingletonScene::Scope> singletonScene_;
};

}  // namespace test_support
