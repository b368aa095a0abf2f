/*
 * Keeps slotToDense_ and denseToSlot_ inverse to each other for live entries, so adding, finding
 * and removing need no search.
 */
#include "physics/slot_table.h"

namespace physics {

SlotTable::Handle SlotTable::Insert() {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slotToDense_.size());
    slotToDense_.push_back(kInvalidSlot);
    generation_.push_back(0);
  }
  // size() still counts the entries before the push below, which is the new entry's dense index.
  slotToDense_[slot] = size();
  denseToSlot_.push_back(slot);
  return {slot, generation_[slot]};
}

std::uint32_t SlotTable::DenseIndex(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= slotToDense_.size() || generation_[slot] != generation) {
    return kInvalidSlot;
  }
  return slotToDense_[slot];
}

void SlotTable::EraseSwap(std::uint32_t dense) {
  const std::uint32_t slot = denseToSlot_[dense];
  const std::uint32_t lastSlot = denseToSlot_.back();
  denseToSlot_[dense] = lastSlot;
  slotToDense_[lastSlot] = dense;
  denseToSlot_.pop_back();
  // Must follow the move: when the last entry is erased, slot equals lastSlot and the move has
  // just written dense there.
  slotToDense_[slot] = kInvalidSlot;
  ++generation_[slot];
  freeSlots_.push_back(slot);
}

}  // namespace physics
