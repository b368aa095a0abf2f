#pragma once

#include <cstdint>

namespace physics {

// Candidate pairs found once per step by the broad phase and re-tested every substep.
// All indices are dense indices of this step.
struct SpherePair {
  std::uint32_t a;
  std::uint32_t b;
  float radiusSum;  // fixed for the step, as are the shares
  float shareA;     // see ContactShares
  float shareB;
};

struct PointPair {
  std::uint32_t sphere;
  std::uint32_t point;
};

struct BoxPair {
  std::uint32_t sphere;
  std::uint32_t box;
};

}  // namespace physics
