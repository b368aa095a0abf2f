#pragma once

#include <cstdint>
#include <vector>

#include "physics/ids.h"

namespace physics {

enum class ColliderShape : std::uint8_t { kNone, kSphere, kBox };

// What a collider index stands for: its shape, the handle slot of its body or box, and the
// owner the engine wrapper gave it.
struct ColliderHandle {
  ColliderShape shape = ColliderShape::kNone;
  std::uint32_t shapeSlot = kInvalidSlot;
  void* owner = nullptr;
};

// Collider indices are stable for a collider's life and reused after it is gone. Contacts
// name colliders by these indices; Get() turns an index back into its owner.
class ColliderWorld {
 public:
  int Add(ColliderShape shape, std::uint32_t shapeSlot, void* owner);
  void Remove(int index);
  void SetOwner(int index, void* owner);

  // Null for an index that is out of range or free.
  const ColliderHandle* Get(int index) const;
  int Capacity() const { return static_cast<int>(handles_.size()); }

 private:
  std::vector<ColliderHandle> handles_;
  std::vector<int> freeIndices_;
};

}  // namespace physics
