#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "compat/bit_cast.h"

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
  // The offset b - a saved under the pair, or false and a zero offset.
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

  bool FindInFullRow(std::uint32_t low, std::uint32_t high, bool lowFirst, glm::vec3& offset) const;
};

// For contacts of a sphere with a body of the second index space (a box, a point), anchors[k]
// belonging to pairs[k] and `other` naming a pair's second index: SaveHeld saves every held
// anchor, FindHeld gives each pair the anchor saved under it, or none.
template <class Pairs, class Pair>
void SaveHeld(AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other, std::span<const HeldOffset> anchors);
template <class Pairs, class Pair>
void FindHeld(const AnchorCarry& carry, const Pairs& pairs, std::uint32_t Pair::*other,
              std::vector<HeldOffset>& anchors);

// Whether a pair was saved is a coin toss for the branch predictor when many pairs are looked
// up (every box pair of a step), so the common case takes no branch on it: every slot is
// compared, and the offset is read from one of them and masked, or turned round by its sign bit.
inline bool AnchorCarry::Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const {
  // min, max and the sign as bit operations: compilers otherwise branch on a < b.
  const std::uint32_t swap = 0u - static_cast<std::uint32_t>(b < a);
  const std::uint32_t low = a ^ ((a ^ b) & swap);
  const std::uint32_t high = b ^ ((a ^ b) & swap);
  if (low >= highs_.size()) {
    offset = glm::vec3(0.0f);
    return false;
  }
  const std::array<std::uint32_t, kSlots>& highs = highs_[low];
  if (highs[kSlots - 1] != kFree) {
    return FindInFullRow(low, high, a < b, offset);
  }
  unsigned hits = 0;
  for (std::size_t k = 0; k < kSlots; ++k) {
    hits |= static_cast<unsigned>(highs[k] == high) << k;
  }
  const auto slot = std::min<std::size_t>(static_cast<std::size_t>(std::countr_zero(hits)), kSlots - 1);
  const glm::vec3& saved = offsets_[low][slot];
  const std::uint32_t keep = 0u - static_cast<std::uint32_t>(hits != 0);
  const std::uint32_t turn = static_cast<std::uint32_t>(!(a < b)) << 31;
  const auto oriented = [keep, turn](float v) {
    return compat::bit_cast<float>((compat::bit_cast<std::uint32_t>(v) ^ turn) & keep);
  };
  offset = {oriented(saved.x), oriented(saved.y), oriented(saved.z)};
  return hits != 0;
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
