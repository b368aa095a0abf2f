#pragma once

#include <cstring>

#include <glm/vec3.hpp>

#include "physics/float_lanes.h"

namespace physics {

// Four consecutive vec3s of an array (four spheres' positions, say) are twelve floats in a row,
// held as they lie in three lane registers: x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3. Work that
// treats every axis alike runs on them without reordering; a per-vector value reaches its three
// lanes through SpreadPerVector, and LengthsSquared gathers each vector's axes back together.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vec3s lie as consecutive floats");

struct FourVec3 {
  FloatLanes lanes[3];
};

struct FourMasks {
  MaskLanes lanes[3];
};

inline FourVec3 LoadFour(const glm::vec3* first) {
  FourVec3 four;
  std::memcpy(four.lanes, first, sizeof(four.lanes));
  return four;
}

inline void StoreFour(const FourVec3& four, glm::vec3* first) { std::memcpy(first, four.lanes, sizeof(four.lanes)); }

// The same vec3 four times.
inline FourVec3 RepeatFour(const glm::vec3& v) {
  const glm::vec3 four[4] = {v, v, v, v};
  return LoadFour(four);
}

inline FourVec3 operator+(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] + b.lanes[0], a.lanes[1] + b.lanes[1], a.lanes[2] + b.lanes[2]}};
}
inline FourVec3 operator-(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] - b.lanes[0], a.lanes[1] - b.lanes[1], a.lanes[2] - b.lanes[2]}};
}
inline FourVec3 operator*(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] * b.lanes[0], a.lanes[1] * b.lanes[1], a.lanes[2] * b.lanes[2]}};
}
inline FourVec3 operator*(const FourVec3& a, float s) { return {{a.lanes[0] * s, a.lanes[1] * s, a.lanes[2] * s}}; }

inline FourVec3 Abs(const FourVec3& v) { return {{Abs(v.lanes[0]), Abs(v.lanes[1]), Abs(v.lanes[2])}}; }
inline FourVec3 Max(const FourVec3& a, const FourVec3& b) {
  return {{Max(a.lanes[0], b.lanes[0]), Max(a.lanes[1], b.lanes[1]), Max(a.lanes[2], b.lanes[2])}};
}
inline FourVec3 Min(const FourVec3& a, const FourVec3& b) {
  return {{Min(a.lanes[0], b.lanes[0]), Min(a.lanes[1], b.lanes[1]), Min(a.lanes[2], b.lanes[2])}};
}

// Lane k of `perVector` (vector k of the four) to the three lanes of that vector.
inline FourMasks SpreadPerVector(MaskLanes perVector) {
  return {{__builtin_shufflevector(perVector, perVector, 0, 0, 0, 1),
           __builtin_shufflevector(perVector, perVector, 1, 1, 2, 2),
           __builtin_shufflevector(perVector, perVector, 2, 3, 3, 3)}};
}

inline FourVec3 Select(const FourMasks& where, const FourVec3& ifTrue, const FourVec3& ifFalse) {
  return {{where.lanes[0] ? ifTrue.lanes[0] : ifFalse.lanes[0], where.lanes[1] ? ifTrue.lanes[1] : ifFalse.lanes[1],
           where.lanes[2] ? ifTrue.lanes[2] : ifFalse.lanes[2]}};
}

// The squared length of each of the four vectors, added in glm::dot's order.
inline FloatLanes LengthsSquared(const FourVec3& v) {
  const FloatLanes& a = v.lanes[0];
  const FloatLanes& b = v.lanes[1];
  const FloatLanes& c = v.lanes[2];
  const FloatLanes x = {a[0], a[3], b[2], c[1]};
  const FloatLanes y = {a[1], b[0], b[3], c[2]};
  const FloatLanes z = {a[2], b[1], c[0], c[3]};
  return x * x + y * y + z * z;
}

}  // namespace physics
