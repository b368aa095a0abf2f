#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace physics {

// A contact's friction anchor between substeps (see ContactCorrection).
struct HeldOffset {
  glm::vec3 offset{0.0f};  // b - a as the contact's last solve left them
  bool held = false;       // false: the contact did not stick in the last substep
};

// Friction anchors carried across a new search for the candidate pairs: each held contact's
// offset (b - a, see ContactCorrection) is saved under the pair's two indices and found again by
// them. Indices are those of one index space (sphere and sphere), or of two joined by
// kSecondSpace (a sphere and a box, a sphere and a point); a pair found with its sides swapped
// gets the offset turned round. Each low index has a few slots of its own (a ball in a pile
// touches up to six others), so saving and finding take constant time per pair.
class AnchorCarry {
 public:
  // Added to the second index where a pair joins two index spaces, so the sphere is always the
  // low index.
  static constexpr std::uint32_t kSecondSpace = 1u << 31;

  // Forgets every anchor; pairs whose low index is below lowCount can be saved until the next Clear.
  void Clear(std::size_t lowCount);
  void Save(std::uint32_t a, std::uint32_t b, const glm::vec3& offset);
  // The offset b - a saved under the pair; false, leaving offset as it is, if none was.
  bool Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const;
  bool Empty() const { return saved_ == 0; }

 private:
  static constexpr std::size_t kSlots = 6;
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};  // a slot's high index while unused
  struct Spilled {
    std::uint32_t low;
    std::uint32_t high;
    glm::vec3 offsetLowToHigh;
  };
  // Per low index: the high indices of its slots (kFree after the used ones), apart from their
  // offsets so that a search reads one small row.
  std::vector<std::array<std::uint32_t, kSlots>> highs_;
  std::vector<std::array<glm::vec3, kSlots>> offsets_;
  std::vector<std::uint8_t> used_;
  std::vector<Spilled> spilled_;  // past a low index's slots: a hub, rare
  std::size_t saved_ = 0;
};

// For contacts of a sphere with a body of the second index space (a box, a point), anchors[k]
// belonging to pairs[k] and `other` naming a pair's second index: SaveHeld saves every held
// anchor, FindHeld gives each pair the anchor saved under it, or none.
template <class Pairs, class Pair>
void SaveHeld(AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other, std::span<const HeldOffset> anchors);
template <class Pairs, class Pair>
void FindHeld(const AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other,
              std::vector<HeldOffset>& anchors);

inline bool AnchorCarry::Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const {
  const std::uint32_t low = std::min(a, b);
  const std::uint32_t high = std::max(a, b);
  if (low >= highs_.size()) {
    return false;
  }
  // Every slot compared, without an early exit: which one holds the pair is a coin toss for
  // the branch predictor.
  const std::array<std::uint32_t, kSlots>& highs = highs_[low];
  std::size_t found = kSlots;
  for (std::size_t k = kSlots; k-- > 0;) {
    found = highs[k] == high ? k : found;
  }
  const glm::vec3* offsetLowToHigh = found < kSlots ? &offsets_[low][found] : nullptr;
  if (offsetLowToHigh == nullptr && highs[kSlots - 1] != kFree) {
    for (const Spilled& spilled : spilled_) {
      if (spilled.low == low && spilled.high == high) {
        offsetLowToHigh = &spilled.offsetLowToHigh;
        break;
      }
    }
  }
  if (offsetLowToHigh == nullptr) {
    return false;
  }
  offset = a < b ? *offsetLowToHigh : -*offsetLowToHigh;
  return true;
}

template <class Pairs, class Pair>
void SaveHeld(AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other, std::span<const HeldOffset> anchors) {
  for (std::size_t k = 0; k < pairs.size() && k < anchors.size(); ++k) {
    if (anchors[k].held) {
      carry.Save(pairs[k].sphere, AnchorCarry::kSecondSpace + pairs[k].*other, anchors[k].offset);
    }
  }
}

template <class Pairs, class Pair>
void FindHeld(const AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other,
              std::vector<HeldOffset>& anchors) {
  anchors.assign(pairs.size(), HeldOffset{});
  for (std::size_t k = 0; k < pairs.size() && !carry.Empty(); ++k) {
    anchors[k].held = carry.Find(pairs[k].sphere, AnchorCarry::kSecondSpace + pairs[k].*other, anchors[k].offset);
  }
}

}  // namespace physics
