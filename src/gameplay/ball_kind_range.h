#pragma once
// How many ball kinds the game has: the stored "BallMassId" runs from 0 to kLastBallKind, and
// the scene gives each kind its colour and value (scenes/ball_kinds.cpp).
#include <cstdint>

namespace vesk::game {

inline constexpr std::int32_t kBallKindCount = 20;
inline constexpr std::int32_t kLastBallKind = kBallKindCount - 1;

}  // namespace vesk::game
