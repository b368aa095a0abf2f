#include "program/game_report.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"

namespace program {

void GameWatch::AfterTick(engine::Engine& engine) {
  if (const BallSpawner* spawner = engine.GetScene().FindObjectOfType<BallSpawner>())
    maxLiveBalls_ = std::max(maxLiveBalls_, spawner->LiveBallCount());
}

void GameWatch::AddTo(nlohmann::json& report, engine::Engine& engine) const {
  const engine::Scene& scene = engine.GetScene();
  const auto* manager = scene.FindObjectOfType<vesk::game::PlayerManager>();
  const auto* spawner = scene.FindObjectOfType<BallSpawner>();
  if (!manager || !spawner) return;
  report["ropesCut"] = manager->CutRopeIds().size();
  report["depth"] = manager->CurrentScoreMetres();
  report["bestDepth"] = manager->HighestScoreMetres();
  report["liveBalls"] = spawner->LiveBallCount();
  report["maxLiveBalls"] = maxLiveBalls_;
  report["ballCountValue"] = spawner->totalBallCountValue;
  report["cutRopeIds"] = manager->CutRopeIds();
  report["cutSeconds"] = manager->CutSeconds();
}

}  // namespace program
