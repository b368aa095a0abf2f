#pragma once
// The ball kinds' looks: name, colour and trail colour, lightest first (their cash values are
// scene values: ballCountIncreaseValues in scenes/tuning.cpp).
#include <array>
#include <cstdint>

#include "engine/color.h"
#include "gameplay/ball_kind_range.h"

namespace scenes {

struct BallKind {
  const char* name;
  engine::Color color;
};

using vesk::game::kBallKindCount;
const std::array<BallKind, kBallKindCount>& BallKinds();
engine::Color TrailColorOf(const BallKind& kind);

}  // namespace scenes
