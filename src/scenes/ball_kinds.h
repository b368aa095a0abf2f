#pragma once
// The ball kinds: colour, trail colour and cash value, lightest first.
#include <array>
#include <cstdint>

#include "engine/color.h"
#include "game/ball_kind_range.h"

namespace scenes {

struct BallKind {
  const char* name;
  engine::Color color;
  std::int32_t value;  // cash per ball on top of the income
};

using vesk::game::kBallKindCount;
const std::array<BallKind, kBallKindCount>& BallKinds();
engine::Color TrailColorOf(const BallKind& kind);

}  // namespace scenes
