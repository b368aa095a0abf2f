/*
 * Stores each offset in the row of its pair's lower index, up to six to a row, and puts the rest
 * in one shared list that Find scans only when the row is full.
 */
#include "physics/friction_anchor.h"

#include <algorithm>

namespace physics {

void AnchorCarry::Clear(std::size_t lowCount) {
  std::array<std::uint32_t, kSlots> free;
  free.fill(kFree);
  highs_.assign(lowCount, free);
  used_.assign(lowCount, 0);
  // Old offsets may stay, since Find reads a slot only after its high index matches, and those
  // were just reset.
  if (offsets_.size() < lowCount) {
    offsets_.resize(lowCount);
  }
  spilled_.clear();
  saved_ = 0;
}

void AnchorCarry::Save(std::uint32_t a, std::uint32_t b, const glm::vec3& offset) {
  const std::uint32_t low = std::min(a, b);
  if (low >= used_.size()) {
    return;
  }
  const std::uint32_t high = std::max(a, b);
  const glm::vec3 offsetLowToHigh = a < b ? offset : -offset;
  std::uint8_t& used = used_[low];
  if (used < kSlots) {
    highs_[low][used] = high;
    offsets_[low][used] = offsetLowToHigh;
    ++used;
  } else {
    spilled_.push_back({low, high, offsetLowToHigh});
  }
  ++saved_;
}

}  // namespace physics
