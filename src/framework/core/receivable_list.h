#pragma once
// An ordered list of receivers held by reference. Receivers that are scene components are held
// with their life token, so one that has been destroyed reads as missing and is skipped; other
// receivers are plain objects whose owner keeps them alive while they are listed.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "framework/core/i_receivable.h"

namespace vesk::framework::core {

class ReceivableList {
 public:
  // True when receivable (the same object) is listed and still alive.
  bool Contains(const IReceivable& receivable) const;
  void Append(IReceivable& receivable);
  // The live receivers, in the order they were added.
  std::vector<IReceivable*> Live() const;

  // Calls visit on every live receiver listed when the walk starts, in order. Receivers added
  // during the walk are not visited.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (IReceivable* receivable = entries_[i].Get()) visit(*receivable);
  }

 private:
  struct Entry {
    IReceivable* receivable = nullptr;
    std::shared_ptr<engine::LifeToken> token;  // null for plain objects
    IReceivable* Get() const { return !token || token->alive ? receivable : nullptr; }
  };
  std::vector<Entry> entries_;
};

}  // namespace vesk::framework::core
