#pragma once

#include <cstdint>
#include <limits>

namespace physics {

inline constexpr std::uint32_t kInvalidSlot = std::numeric_limits<std::uint32_t>::max();

// Handle of a rigid sphere: a slot plus the slot's generation, so a handle to a destroyed body
// never reaches the body that reuses its slot.
struct SphereId {
  std::uint32_t slot = kInvalidSlot;
  std::uint32_t generation = 0;
  friend bool operator==(const SphereId&, const SphereId&) = default;
};

struct BoxId {
  std::uint32_t slot = kInvalidSlot;
  std::uint32_t generation = 0;
  friend bool operator==(const BoxId&, const BoxId&) = default;
};

}  // namespace physics
