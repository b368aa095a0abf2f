#pragma once
// A 32-bit xorshift generator giving floats in [-1, 1): the same sequence on every platform and
// library, which the standard distributions do not promise. Synthesised noise and the mixer's
// pitch and volume variation both draw from it.
#include <cstdint>

namespace audio {

class Xorshift {
 public:
  // xorshift never leaves zero, so a zero seed starts from zeroSeedFallback instead.
  explicit Xorshift(std::uint32_t seed, std::uint32_t zeroSeedFallback) : state_(seed != 0 ? seed : zeroSeedFallback) {}

  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;  // 24 bits to [-1, 1)
  }

 private:
  std::uint32_t state_;
};

}  // namespace audio
