#pragma once

#include "physics/float_lanes.h"

namespace physics {

// Eight floats at once, for work with more than four independent rows (the ropes' chains): one
// AVX register in a function built for AVX2 (physics/lane_instructions.h), else two four-lane
// registers, whose instructions then overlap. Each lane does the same operations as with
// FloatLanes, so it gives the same bits. Apart from float_lanes.h, since a function that takes or
// returns these by value warns (-Wpsabi) where AVX is not enabled: only the solver's own sources,
// built without that warning, include this.
inline constexpr int kWideLaneCount = 8;
using WideFloatLanes = float __attribute__((vector_size(32)));
using WideMaskLanes = std::int32_t __attribute__((vector_size(32)));
using WideVec3Lanes = Vec3LanesOf<WideFloatLanes>;

inline WideFloatLanes Sqrt(WideFloatLanes value) {
#if defined(__wasm_simd128__)
  const FloatLanes low = __builtin_wasm_sqrt_f32x4(__builtin_shufflevector(value, value, 0, 1, 2, 3));
  const FloatLanes high = __builtin_wasm_sqrt_f32x4(__builtin_shufflevector(value, value, 4, 5, 6, 7));
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
#else
  WideFloatLanes root;
  for (int lane = 0; lane < kWideLaneCount; ++lane) {
    root[lane] = std::sqrt(value[lane]);
  }
  return root;
#endif
}

inline unsigned LaneBits(WideMaskLanes mask) {
  return LaneBits(MaskLanes(__builtin_shufflevector(mask, mask, 0, 1, 2, 3))) |
         LaneBits(MaskLanes(__builtin_shufflevector(mask, mask, 4, 5, 6, 7))) << 4;
}

}  // namespace physics
