#include "physics/friction_anchor.h"

#include <algorithm>

namespace physics {

void AnchorCarry::Save(std::uint32_t a, std::uint32_t b, const glm::vec3& offset) {
  if (a < b) {
    entries_.push_back({a, b, offset});
  } else {
    entries_.push_back({b, a, -offset});
  }
}

// Counting sort by the low index; entries keep their saved order within a bucket.
void AnchorCarry::Seal(std::size_t lowCount) {
  start_.assign(lowCount + 1, 0);
  for (const Entry& entry : entries_) {
    if (entry.low < lowCount) {
      ++start_[entry.low + 1];
    }
  }
  for (std::size_t i = 0; i < lowCount; ++i) {
    start_[i + 1] += start_[i];
  }
  byLow_.resize(start_[lowCount]);
  fill_.assign(start_.begin(), start_.end() - 1);
  for (const Entry& entry : entries_) {
    if (entry.low < lowCount) {
      byLow_[fill_[entry.low]++] = entry;
    }
  }
}

bool AnchorCarry::Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const {
  const std::uint32_t low = std::min(a, b);
  const std::uint32_t high = std::max(a, b);
  if (low + 1 >= start_.size()) {
    return false;
  }
  for (std::uint32_t k = start_[low]; k < start_[low + 1]; ++k) {
    if (byLow_[k].high == high) {
      offset = a < b ? byLow_[k].offsetLowToHigh : -byLow_[k].offsetLowToHigh;
      return true;
    }
  }
  return false;
}

}  // namespace physics
