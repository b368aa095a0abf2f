#pragma once
// The player's cash and the shop's prices stop at the 32-bit limits instead of wrapping round
// to the other end (savings must never turn negative; the store keeps 32-bit integers).
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace vesk::game {

constexpr std::int32_t SaturateToInt32(std::int64_t exact) {
  if (exact > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (exact < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(exact);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return SaturateToInt32(static_cast<std::int64_t>(a) + b);
}

// A count (of sales, purchases, upgrades) one higher, held at the 32-bit maximum.
constexpr std::int32_t CountUp(std::int32_t count) { return SaturatingAdd(count, 1); }

constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return SaturateToInt32(static_cast<std::int64_t>(a) * b);
}

// One amount that saturates: the first time a result is held at a limit, the log says so.
class AmountCap {
 public:
  explicit AmountCap(std::string what) : what_(std::move(what)) {}

  std::int32_t Add(std::int32_t a, std::int32_t b) {
    return Held(static_cast<std::int64_t>(a) + b);
  }
  std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return Held(static_cast<std::int64_t>(a) * b);
  }

 private:
  std::int32_t Held(std::int64_t exact);

  std::string what_;
  bool logged_ = false;
};

}  // namespace vesk::game
