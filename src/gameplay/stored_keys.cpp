#include "gameplay/stored_keys.h"

#include <string>

#include "gameplay/ball_kind_range.h"

namespace vesk::game::keys {

const engine::StoredKeyRules& Rules() {
  using engine::StoredKeyRule;
  static const engine::StoredKeyRules rules = {
      StoredKeyRule::Float(kIncome),
      // A price: it stops at the 32-bit maximum.
      StoredKeyRule::Amount(kIncomeUpgradeCost),
      StoredKeyRule::Int(kBallSpeedUpgradeCost),
      StoredKeyRule::Float(kBallInitialSpeed),
      StoredKeyRule::Float(kBallClickedSpeed),
      StoredKeyRule::Int(kMaxRopeCutCount),
      StoredKeyRule::Int(kHighestScore),
      StoredKeyRule::Float(kHighestScoreY),
      // The kind picks the ball's materials and value from lists of one entry per kind.
      StoredKeyRule::Int(kBallMassId, 0, kLastBallKind),
      StoredKeyRule::Int(kLevel, kFirstLevel),
      // The player's cash: it stops at the 32-bit maximum and never runs below 0.
      StoredKeyRule::Amount(kTotalCash),
      // The count of kinds bought becomes the kind in use.
      StoredKeyRule::Int(kBallBuyCount, 0, kLastBallKind),
      // A count of upgrades bought.
      StoredKeyRule::Int(kIncomeUpgradeLevel, 0),
      StoredKeyRule::Float(kIncomeIncreaseAmount),
      StoredKeyRule::Int(kHaptic),
      StoredKeyRule::Int(kSound),
      StoredKeyRule::Int(kUnsoldCountValue, 0),
      StoredKeyRule::Int(kUnsoldRopesCut, 0, kMostUnsoldRopesCut),
  };
  static const engine::StoredKeyRules withPile = [] {
    engine::StoredKeyRules all = rules;
    for (int kind = 0; kind <= kLastBallKind; ++kind)
      all.push_back(
          StoredKeyRule::Int(kUnsoldBallsPrefix + std::to_string(kind), 0, kMostUnsoldBalls));
    return all;
  }();
  return withPile;
}

}  // namespace vesk::game::keys
