#include "physics/friction_anchor.h"

#include <algorithm>

namespace physics {

void AnchorCarry::Clear(std::size_t lowCount) {
  used_.assign(lowCount, 0);
  if (slots_.size() < lowCount) {
    slots_.resize(lowCount);
  }
  spilled_.clear();
  saved_ = 0;
}

void AnchorCarry::Save(std::uint32_t a, std::uint32_t b, const glm::vec3& offset) {
  const std::uint32_t low = std::min(a, b);
  if (low >= used_.size()) {
    return;
  }
  const Entry entry{std::max(a, b), a < b ? offset : -offset};
  std::uint8_t& used = used_[low];
  if (used < kSlots) {
    slots_[low][used++] = entry;
  } else {
    spilled_.push_back({low, entry});
  }
  ++saved_;
}

bool AnchorCarry::Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const {
  const std::uint32_t low = std::min(a, b);
  const std::uint32_t high = std::max(a, b);
  if (low >= used_.size()) {
    return false;
  }
  const auto take = [&](const Entry& entry) {
    offset = a < b ? entry.offsetLowToHigh : -entry.offsetLowToHigh;
    return true;
  };
  for (std::size_t k = 0; k < used_[low]; ++k) {
    if (slots_[low][k].high == high) {
      return take(slots_[low][k]);
    }
  }
  if (used_[low] == kSlots) {
    for (const Spilled& spilled : spilled_) {
      if (spilled.low == low && spilled.entry.high == high) {
        return take(spilled.entry);
      }
    }
  }
  return false;
}

}  // namespace physics
