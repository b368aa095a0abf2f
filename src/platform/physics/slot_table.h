#pragma once

#include <cstdint>
#include <vector>

#include "physics/ids.h"

namespace physics {

// Maps stable handles (slot + generation) to indices in densely packed arrays. The owner keeps
// its data packed and removes by moving the last entry into the hole; the table follows.
class SlotTable {
 public:
  struct Handle {
    std::uint32_t slot;
    std::uint32_t generation;
  };

  // Adds an entry at dense index size().
  Handle Insert();
  // Dense index of a live handle, kInvalidSlot for a stale or unknown one.
  std::uint32_t DenseIndex(std::uint32_t slot, std::uint32_t generation) const;
  // Removes the entry at `dense`; the last entry takes its dense index (the owner must move
  // its data the same way).
  void EraseSwap(std::uint32_t dense);

  std::uint32_t SlotOf(std::uint32_t dense) const { return denseToSlot_[dense]; }
  std::uint32_t GenerationOf(std::uint32_t dense) const { return generation_[denseToSlot_[dense]]; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(denseToSlot_.size()); }

 private:
  std::vector<std::uint32_t> slotToDense_;  // kInvalidSlot for a free slot
  std::vector<std::uint32_t> generation_;   // bumped when a slot is freed
  std::vector<std::uint32_t> denseToSlot_;
  std::vector<std::uint32_t> freeSlots_;    // reused last-in first-out, so runs are repeatable
};

}  // namespace physics
