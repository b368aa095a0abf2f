#pragma once
// The 20 ball kinds: colour, trail colour and cash value, lightest first.
#include <array>
#include <cstdint>

#include "engine/color.h"

namespace scenes {

struct BallKind {
  const char* name;
  engine::Color color;
  std::int32_t value;  // cash per ball on top of the income
};

inline constexpr int kBallKindCount = 20;
const std::array<BallKind, kBallKindCount>& BallKinds();
engine::Color TrailColorOf(const BallKind& kind);

}  // namespace scenes
