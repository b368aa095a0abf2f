#pragma once
// A float in [0, 1) from a xorshift32 state, so scattered test layouts are the same everywhere.
#include <cstdint>

namespace test_support {

inline float NextUnit(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 4294967296.0f;
}

}  // namespace test_support
