#include "program/game_start.h"

#include "program/scene_registry.h"
#include "sdk/ads/ad_network.h"
#include "sdk/task_queue.h"

namespace program {

GameStart::GameStart(const engine::EngineSettings& settings, const scenes::Tuning& tuning,
                     const std::function<void(engine::Engine&)>& prepare) {
  engine_ = std::make_unique<engine::Engine>(settings);
  singletonScene_.emplace(engine_->GetScene());
  if (prepare) prepare(*engine_);
  RegisterScenes(*engine_, tuning);
  engine_->LoadSceneNow(kFirstScene);
}

GameStart::~GameStart() {
  // The scope goes first: it names this engine's scene, which must not outlive it.
  singletonScene_.reset();
  engine_.reset();
}

void ForgetPreviousStart() {
  sdk::Tasks().Clear();
  sdk::ads::AdNetwork::ClearScreen();
}

}  // namespace program
