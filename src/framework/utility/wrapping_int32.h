#pragma once
// 32-bit integer arithmetic that wraps around on overflow, as the game's integers do. Signed
// overflow is undefined in C++, so the work is done in uint32_t (modular) and converted back.
#include <cstdint>

namespace vesk::framework::utility {

constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrappingMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// A float truncated toward zero, clamped to the 32-bit range first (NaN gives 0), where a plain
// conversion of an out-of-range float would be undefined.
constexpr std::int32_t TruncateToInt32(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace vesk::framework::utility
