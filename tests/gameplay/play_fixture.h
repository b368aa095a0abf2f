#pragma once
// The play of the real game scene in a test engine: fixed 1/60 s frames, preferences in memory
// (or in a folder, for restarts), log captured.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_test.h"
#include "engine/log.h"
#include "game/player_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope_spawner.h"
#include "scenes/play_scene.h"

namespace play_testing {

using test_support::kFrame;

class PlayTest : public ::testing::Test {
 protected:
  // Builds the play; the hooks run, OnFirstFrame runs with the first frame.
  void Build(std::filesystem::path folder = {}) {
    engine::EngineSettings settings;
    settings.dataFolder = std::move(folder);
    engine_ = std::make_unique<engine::Engine>(settings);
    engine_->RegisterScene(1, [this](engine::Scene& scene) { play = scenes::BuildPlay(scene); });
    engine_->LoadSceneNow(1);
  }
  void Frames(int count, double delta = kFrame) {
    for (int i = 0; i < count; ++i) engine_->Tick(delta);
  }
  // Runs frames until the condition holds; false if it did not within the limit.
  template <class Condition>
  bool FramesUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      engine_->Tick(kFrame);
    }
    return condition();
  }
  void Tap() { engine_->Touch().QueuePress({270.0f, 520.0f}); }

  engine::Engine& eng() { return *engine_; }
  engine::PreferenceStore& prefs() { return engine_->Prefs(); }
  vesk::game::PlayerManager& manager() { return *play.playerManager; }
  BallSpawner& balls() { return *play.ballSpawner; }
  RopeSpawner& ropes() { return *play.ropeSpawner; }

  std::unique_ptr<engine::Engine> engine_;
  scenes::PlayScene play;
  engine::LogCapture log;
};

}  // namespace play_testing
