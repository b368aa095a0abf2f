#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "compat/bit_cast.h"

namespace physics {

// Four floats worked on at once through GCC/Clang vector extensions: one SSE register on x86,
// one SIMD128 register on WebAssembly, plain code (no intrinsics) on both. The narrow phase
// solves four independent contacts per instruction with these.
inline constexpr int kLaneCount = 4;
using FloatLanes = float __attribute__((vector_size(16)));
using MaskLanes = std::int32_t __attribute__((vector_size(16)));  // all bits set where true

// Eight at once, for work with more than four independent rows (the ropes' chains, two batches
// of one contact colour): one AVX register in a function built for AVX2
// (physics/lane_instructions.h), else two four-lane registers, whose instructions then overlap.
// Each lane does the same operations as with FloatLanes, so it gives the same bits. Only the
// templates below take them, so a source that does not use them compiles no function that passes
// them by value (which warns, -Wpsabi, where AVX is not enabled); the solver's sources that do
// are built without that warning.
inline constexpr int kWideLaneCount = 8;
using WideFloatLanes = float __attribute__((vector_size(32)));
using WideMaskLanes = std::int32_t __attribute__((vector_size(32)));

// The number of floats in a lane type, and the mask type its comparisons give.
template <class Lanes>
inline constexpr int kLanesIn = static_cast<int>(sizeof(Lanes) / sizeof(float));
template <class Lanes>
using LaneMask = decltype(Lanes{} < Lanes{});
// Eight lanes of floats or of a mask (whose element type the compiler picks: int, or long on
// WebAssembly).
template <class T>
concept WideLanes = sizeof(T) == sizeof(WideFloatLanes) && requires(T lanes) { lanes[0]; };

// A vec3 per lane, one register per axis.
template <class Lanes>
struct Vec3LanesOf {
  Lanes x;
  Lanes y;
  Lanes z;
};
using Vec3Lanes = Vec3LanesOf<FloatLanes>;
using WideVec3Lanes = Vec3LanesOf<WideFloatLanes>;

// The same for bodies that all lie in one plane z = const and stay there: x and y only.
template <class Lanes>
struct Vec2LanesOf {
  Lanes x;
  Lanes y;
};
using Vec2Lanes = Vec2LanesOf<FloatLanes>;
using WideVec2Lanes = Vec2LanesOf<WideFloatLanes>;

// Lanes to and from plain arrays, which headers keep so their users need no vector types.
template <class Lanes = FloatLanes, std::size_t kCount>
inline Lanes Load(const std::array<float, kCount>& values) {
  static_assert(kCount >= kLanesIn<Lanes>);
  Lanes lanes;
  std::memcpy(&lanes, values.data(), sizeof(lanes));
  return lanes;
}

template <class Lanes, std::size_t kCount>
inline void Store(Lanes lanes, std::array<float, kCount>& values) {
  static_assert(kCount >= kLanesIn<Lanes>);
  std::memcpy(values.data(), &lanes, sizeof(lanes));
}

template <class Lanes>
inline Lanes Abs(Lanes value) {
  constexpr std::int32_t kNoSign = 0x7fffffff;
  return compat::bit_cast<Lanes>(compat::bit_cast<LaneMask<Lanes>>(value) & kNoSign);
}

template <class Lanes>
inline Vec3LanesOf<Lanes> operator+(const Vec3LanesOf<Lanes>& a, const Vec3LanesOf<Lanes>& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <class Lanes>
inline Vec3LanesOf<Lanes> operator-(const Vec3LanesOf<Lanes>& a, const Vec3LanesOf<Lanes>& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class Lanes>
inline Vec3LanesOf<Lanes> operator*(const Vec3LanesOf<Lanes>& v, Lanes s) {
  return {v.x * s, v.y * s, v.z * s};
}
template <class Lanes>
inline Vec2LanesOf<Lanes> operator+(const Vec2LanesOf<Lanes>& a, const Vec2LanesOf<Lanes>& b) {
  return {a.x + b.x, a.y + b.y};
}
template <class Lanes>
inline Vec2LanesOf<Lanes> operator-(const Vec2LanesOf<Lanes>& a, const Vec2LanesOf<Lanes>& b) {
  return {a.x - b.x, a.y - b.y};
}
template <class Lanes>
inline Vec2LanesOf<Lanes> operator*(const Vec2LanesOf<Lanes>& v, Lanes s) {
  return {v.x * s, v.y * s};
}

// The helpers below come in a scalar and a lane form with the same rounding, so one contact
// template serves both and a contact gives the same bits whichever path solves it.
// Min and Max pick operands exactly as std::min and std::max do (also for -0 and NaN).
template <class Real>
inline Real Broadcast(float value) {
  return Real{} + value;
}

template <class Vec>
struct VecBroadcast;
template <>
struct VecBroadcast<glm::vec3> {
  static glm::vec3 Of(const glm::vec3& value) { return value; }
};
template <class Lanes>
struct VecBroadcast<Vec3LanesOf<Lanes>> {
  static Vec3LanesOf<Lanes> Of(const glm::vec3& value) {
    return {Broadcast<Lanes>(value.x), Broadcast<Lanes>(value.y), Broadcast<Lanes>(value.z)};
  }
};
template <class Lanes>
struct VecBroadcast<Vec2LanesOf<Lanes>> {
  static Vec2LanesOf<Lanes> Of(const glm::vec3& value) { return {Broadcast<Lanes>(value.x), Broadcast<Lanes>(value.y)}; }
};
template <class Vec>
inline Vec BroadcastVec(const glm::vec3& value) {
  return VecBroadcast<Vec>::Of(value);
}

// A Vec2Lanes dot product equals the Vec3Lanes one of vectors with z = 0 bit for bit:
// (x + y) + 0 is x + y.
inline float Dot(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b); }
template <class Lanes>
inline Lanes Dot(const Vec3LanesOf<Lanes>& a, const Vec3LanesOf<Lanes>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <class Lanes>
inline Lanes Dot(const Vec2LanesOf<Lanes>& a, const Vec2LanesOf<Lanes>& b) {
  return a.x * b.x + a.y * b.y;
}

inline float Sqrt(float value) { return std::sqrt(value); }
// Becomes one vector square root when math functions need not set errno (-fno-math-errno), except
// on WebAssembly, where clang keeps the loop and takes each lane through memory: f32x4.sqrt there
// (correctly rounded, as f32.sqrt).
inline FloatLanes Sqrt(FloatLanes value) {
#if defined(__wasm_simd128__)
  return __builtin_wasm_sqrt_f32x4(value);
#else
  FloatLanes root;
  for (int lane = 0; lane < kLaneCount; ++lane) {
    root[lane] = std::sqrt(value[lane]);
  }
  return root;
#endif
}
template <WideLanes Lanes>
inline Lanes Sqrt(Lanes value) {
#if defined(__wasm_simd128__)
  const FloatLanes low = __builtin_wasm_sqrt_f32x4(__builtin_shufflevector(value, value, 0, 1, 2, 3));
  const FloatLanes high = __builtin_wasm_sqrt_f32x4(__builtin_shufflevector(value, value, 4, 5, 6, 7));
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
#else
  Lanes root;
  for (int lane = 0; lane < kWideLaneCount; ++lane) {
    root[lane] = std::sqrt(value[lane]);
  }
  return root;
#endif
}

inline float Max(float a, float b) { return std::max(a, b); }
template <class Lanes>
inline Lanes Max(Lanes a, Lanes b) {
  return a < b ? b : a;
}
inline float Min(float a, float b) { return std::min(a, b); }
template <class Lanes>
inline Lanes Min(Lanes a, Lanes b) {
  return b < a ? b : a;
}

// Bit k set where lane k of the mask is set (a mask lane is all bits or none): one instruction
// where the target has it, which the compilers do not find for the plain loop.
inline unsigned LaneBits(MaskLanes mask) {
#if defined(__SSE2__)
  return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<FloatLanes>(mask)));
#elif defined(__wasm_simd128__)
  return static_cast<unsigned>(__builtin_wasm_bitmask_i32x4(mask));
#else
  unsigned bits = 0;
  for (int lane = 0; lane < kLaneCount; ++lane) {
    bits |= (mask[lane] != 0 ? 1u : 0u) << lane;
  }
  return bits;
#endif
}
template <WideLanes Mask>
inline unsigned LaneBits(Mask mask) {
  return LaneBits(MaskLanes(__builtin_shufflevector(mask, mask, 0, 1, 2, 3))) |
         LaneBits(MaskLanes(__builtin_shufflevector(mask, mask, 4, 5, 6, 7))) << 4;
}

inline bool AndNot(bool a, bool b) { return a && !b; }
inline MaskLanes AndNot(MaskLanes a, MaskLanes b) { return a & ~b; }
template <WideLanes Mask>
inline Mask AndNot(Mask a, Mask b) {
  return a & ~b;
}
inline bool AnyOf(bool condition) { return condition; }
inline bool AnyOf(MaskLanes condition) { return LaneBits(condition) != 0; }
template <WideLanes Mask>
inline bool AnyOf(Mask condition) {
  return LaneBits(condition) != 0;
}

inline float Select(bool condition, float ifTrue, float ifFalse) { return condition ? ifTrue : ifFalse; }
inline FloatLanes Select(MaskLanes condition, FloatLanes ifTrue, FloatLanes ifFalse) {
  return condition ? ifTrue : ifFalse;
}
template <WideLanes Lanes>
inline Lanes Select(WideMaskLanes condition, Lanes ifTrue, Lanes ifFalse) {
  return condition ? ifTrue : ifFalse;
}
inline glm::vec3 Select(bool condition, const glm::vec3& ifTrue, const glm::vec3& ifFalse) {
  return condition ? ifTrue : ifFalse;
}
template <class Lanes>
inline Vec3LanesOf<Lanes> Select(LaneMask<Lanes> condition, const Vec3LanesOf<Lanes>& ifTrue,
                                 const Vec3LanesOf<Lanes>& ifFalse) {
  return {condition ? ifTrue.x : ifFalse.x, condition ? ifTrue.y : ifFalse.y, condition ? ifTrue.z : ifFalse.z};
}
template <class Lanes>
inline Vec2LanesOf<Lanes> Select(LaneMask<Lanes> condition, const Vec2LanesOf<Lanes>& ifTrue,
                                 const Vec2LanesOf<Lanes>& ifFalse) {
  return {condition ? ifTrue.x : ifFalse.x, condition ? ifTrue.y : ifFalse.y};
}

}  // namespace physics
