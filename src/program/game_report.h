#pragma once
// The game's figures in the run report, and the per-frame watch that collects the ones that need
// watching (the most live balls seen).
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace program {

class GameWatch {
 public:
  void AfterTick(engine::Engine& engine);
  // Adds ropesCut, depth, bestDepth, liveBalls, maxLiveBalls, ballCountValue, cutRopeIds and
  // cutSeconds (the last tears the game keeps, with the game time of each; cutRopeIdsFrom counts
  // the tears before them) and hapticMotorSeconds (how long the haptic motor ran); with the
  // shop in the scene also cash, cashEarned, level, ballKind, incomeLevel,
  // sales, interstitials, interstitialGameTimes and gameSeconds.
  void AddTo(nlohmann::json& report, engine::Engine& engine) const;

 private:
  int maxLiveBalls_ = 0;
};

}  // namespace program
