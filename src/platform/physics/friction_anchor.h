#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace physics {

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
  bool Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const;
  bool Empty() const { return saved_ == 0; }

 private:
  static constexpr std::size_t kSlots = 6;
  struct Entry {
    std::uint32_t high;
    glm::vec3 offsetLowToHigh;
  };
  struct Spilled {
    std::uint32_t low;
    Entry entry;
  };
  std::vector<std::uint8_t> used_;  // per low index
  std::vector<std::array<Entry, kSlots>> slots_;
  std::vector<Spilled> spilled_;  // past a low index's slots: a hub, rare
  std::size_t saved_ = 0;
};

}  // namespace physics
