/*
 * Stores receivers by address, in order, and pairs scene components with their life token.
 */
#include "framework/core/receivable_list.h"

#include <algorithm>

namespace vesk::framework::core {

bool ReceivableList::Contains(const IReceivable& receivable) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.Get() == &receivable; });
}

void ReceivableList::Append(IReceivable& receivable) {
  // The cast asks the runtime type; a plain object gives null, gets no token and so counts as
  // live.
  const auto* object = dynamic_cast<const engine::Object*>(&receivable);
  entries_.push_back({&receivable, object ? object->Token() : nullptr});
}

std::vector<IReceivable*> ReceivableList::Live() const {
  std::vector<IReceivable*> live;
  ForEach([&](IReceivable& receivable) { live.push_back(&receivable); });
  return live;
}

}  // namespace vesk::framework::core
