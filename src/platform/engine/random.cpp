#include "engine/random.h"

namespace engine {

std::uint32_t Random::Below(std::uint32_t bound) {
  // Rejection keeps the result unbiased: drop draws from the incomplete last block.
  const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
  std::uint32_t draw;
  do {
    draw = NextU32();
  } while (draw < limit);
  return draw % bound;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  constexpr float kSteps = 16777215.0f;
  const float unit = static_cast<float>(NextU32() >> 8) / kSteps;
  return min + (max - min) * unit;
}

}  // namespace engine
