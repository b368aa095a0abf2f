/*
 * Hands out collider indices from a table of handles, taking the most recently freed index before
 * growing the table. An entry with shape kNone is free, and Get is the one check that Remove and
 * SetOwner rely on.
 */
#include "physics/collider_world.h"

namespace physics {

int ColliderWorld::Add(ColliderShape shape, std::uint32_t shapeSlot, void* owner) {
  int index;
  if (!freeIndices_.empty()) {
    index = freeIndices_.back();
    freeIndices_.pop_back();
  } else {
    index = static_cast<int>(handles_.size());
    handles_.emplace_back();
  }
  handles_[static_cast<std::size_t>(index)] = {shape, shapeSlot, owner};
  return index;
}

void ColliderWorld::Remove(int index) {
  // A second Remove of the same index stops here; otherwise the index would be listed as free
  // twice and two colliders could share it.
  if (Get(index) == nullptr) {
    return;
  }
  handles_[static_cast<std::size_t>(index)] = {};
  freeIndices_.push_back(index);
}

void ColliderWorld::SetOwner(int index, void* owner) {
  if (Get(index) != nullptr) {
    handles_[static_cast<std::size_t>(index)].owner = owner;
  }
}

const ColliderHandle* ColliderWorld::Get(int index) const {
  if (index < 0 || index >= Capacity()) {
    return nullptr;
  }
  const ColliderHandle& handle = handles_[static_cast<std::size_t>(index)];
  return handle.shape == ColliderShape::kNone ? nullptr : &handle;
}

}  // namespace physics
