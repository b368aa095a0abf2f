#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace physics {

// Friction anchors carried across a rebuild of the candidate pairs: each touching contact's held
// offset (b - a, see ContactCorrection) is saved under the pair's two indices and found again by
// them, in time linear in the number of pairs. Indices are those of one index space (sphere and
// sphere, sphere and box, sphere and point); a pair found with its sides swapped gets the offset
// turned round.
class AnchorCarry {
 public:
  // Added to the second index where a pair joins two index spaces (a sphere and a box), so the
  // sphere is always the low index.
  static constexpr std::uint32_t kSecondSpace = 1u << 31;

  void Clear() { entries_.clear(); }
  void Save(std::uint32_t a, std::uint32_t b, const glm::vec3& offset);
  // Builds the lookup for pairs whose low index is below lowCount.
  void Seal(std::size_t lowCount);
  bool Find(std::uint32_t a, std::uint32_t b, glm::vec3& offset) const;
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::uint32_t low;
    std::uint32_t high;
    glm::vec3 offsetLowToHigh;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> byLow_;          // entries_ sorted by their low index
  std::vector<std::uint32_t> start_;  // per low index: first entry in byLow_, one past the last
  std::vector<std::uint32_t> fill_;
};

}  // namespace physics
