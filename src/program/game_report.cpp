#include "program/game_report.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/stored_keys.h"
#include "services/ad_interstitial.h"
#include "ui/ui_settings.h"

namespace program {
namespace {

// The shop's figures: the cash, the stored level, the ball kind, the income level shown, the
// sales of this run, the interstitials shown with the game time of each, and the game time.
void AddShopFigures(nlohmann::json& report, engine::Engine& engine, const BallSpawner& spawner) {
  const engine::Scene& scene = engine.GetScene();
  const UiSettings* shop = scene.FindFirst<UiSettings>();
  if (!shop) return;
  report["cash"] = shop->TotalCash();
  report["cashEarned"] = shop->CashEarned();
  report["level"] = engine.Prefs().GetInt(vesk::game::keys::kLevel);
  report["ballKind"] = spawner.ballMassId;
  report["incomeLevel"] = shop->incomeLevel;
  report["sales"] = shop->Sales();
  const AdInterstitial* interstitial = scene.FindFirst<AdInterstitial>();
  const std::vector<double> shownAt = interstitial ? interstitial->ShownAtGameTimes() : std::vector<double>{};
  report["interstitials"] = shownAt.size();
  report["interstitialGameTimes"] = shownAt;
  report["gameSeconds"] = engine.GetTime().GameSeconds();  // below simulatedSeconds by the time ads were up
}

}  // namespace

void GameWatch::AfterTick(engine::Engine& engine) {
  if (const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>())
    maxLiveBalls_ = std::max(maxLiveBalls_, spawner->LiveBallCount());
}

void GameWatch::AddTo(nlohmann::json& report, engine::Engine& engine) const {
  const engine::Scene& scene = engine.GetScene();
  const auto* manager = scene.FindFirst<vesk::game::PlayerManager>();
  const auto* spawner = scene.FindFirst<BallSpawner>();
  if (!manager || !spawner) return;
  report["ropesCut"] = manager->TearCount();
  report["depth"] = manager->CurrentScoreMetres();
  report["bestDepth"] = manager->HighestScoreMetres();
  report["liveBalls"] = spawner->LiveBallCount();
  report["maxLiveBalls"] = maxLiveBalls_;
  report["ballCountValue"] = spawner->totalBallCountValue;
  // The last tears, as the game keeps them; cutRopeIdsFrom counts the ones before.
  report["cutRopeIdsFrom"] = manager->Tears().Dropped();
  report["cutRopeIds"] = manager->Tears().RopeIds();
  report["cutSeconds"] = manager->Tears().GameSeconds();
  report["hapticMotorSeconds"] = engine.Haptics().GetMotor().OnSeconds();
  AddShopFigures(report, engine, *spawner);
}

}  // namespace program
