#pragma once
// The keys of the game's stored values in the preference store.
#include "engine/stored_key_rule.h"

namespace vesk::game::keys {

inline constexpr const char* kIncome = "Income";  // float
inline constexpr const char* kIncomeUpgradeCost = "IncomeUpgradeCost";
inline constexpr const char* kBallSpeedUpgradeCost = "BallSpeedUpgradeCost";
inline constexpr const char* kBallInitialSpeed = "BallInitialSpeed";  // float
inline constexpr const char* kBallClickedSpeed = "BallClickedSpeed";  // float
inline constexpr const char* kMaxRopeCutCount = "MaxRopeCutCount";
inline constexpr const char* kHighestScore = "HighestScore";
inline constexpr const char* kHighestScoreY = "HighestScoreY";  // float
inline constexpr const char* kBallMassId = "BallMassId";
inline constexpr const char* kLevel = "Level";
// Plays are numbered from 1: the stored "Level" of a player who has never sold.
inline constexpr int kFirstLevel = 1;
inline constexpr const char* kTotalCash = "TotalCash";
inline constexpr const char* kBallBuyCount = "BallBuyCount";
inline constexpr const char* kIncomeUpgradeLevel = "IncomeUpgradeLevel";
inline constexpr const char* kIncomeIncreaseAmount = "IncomeIncreaseAmount";  // float
inline constexpr const char* kHaptic = "Haptic";
inline constexpr const char* kSound = "Sound";
// Ours, not the shop's or the play's: 1 once the first-play hint has been shown.
inline constexpr const char* kTapHint = "TapHint";
// Ours: the unsold play, kept for a close or a crash (game/play_keeper.h). The balls on the
// ropes by kind ("UnsoldBalls0" .. "UnsoldBalls19"), the ball count value the current rope
// bears and the ropes torn since the last sale.
inline constexpr const char* kUnsoldBallsPrefix = "UnsoldBalls";
inline constexpr const char* kUnsoldCountValue = "UnsoldCountValue";
inline constexpr const char* kUnsoldRopesCut = "UnsoldRopesCut";
// More live balls than this never happen (twice the cap of the heaviest kind); a larger stored
// count is damaged.
inline constexpr int kMostUnsoldBalls = 1040;
// Rope 2000 takes a ball count value of 4 million: hours of the fastest stream of the heaviest
// kind in one play. A larger stored count is damaged (and would take long to play back).
inline constexpr int kMostUnsoldRopesCut = 2000;

// The kind and range of each key above, checked whenever the store loads.
const engine::StoredKeyRules& Rules();

}  // namespace vesk::game::keys
