/*
 * Changes the handler list by copying it, editing the copy and publishing that, so an Invoke
 * already under way keeps walking the list it loaded.
 */
#include "engine/property_changed.h"

#include <algorithm>

namespace engine {

template <class Change>
void PropertyChangedEvent::Replace(Change&& change) {
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    change(*next);
    // A failed exchange loads the latest list into current, so the change is redone on a fresh
    // copy.
    if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

void PropertyChangedEvent::Add(HandlerKey key, Handler handler) {
  // Copies handler rather than moving it, because a retry runs this again.
  Replace([&](List& list) { list.push_back({key, handler}); });
}

void PropertyChangedEvent::Remove(HandlerKey key) {
  Replace([&](List& list) {
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const Entry& entry) { return entry.key == key; });
    // next(it).base() is the forward iterator to the element the reverse search found.
    if (it != list.rend()) list.erase(std::next(it).base());
  });
}

void PropertyChangedEvent::Invoke(INotifyPropertyChanged& sender, const PropertyChangedEventArgs& args) const {
  const std::shared_ptr<const List> snapshot = handlers_.load();
  for (const Entry& entry : *snapshot) entry.handler(sender, args);
}

std::size_t PropertyChangedEvent::Count() const { return handlers_.load()->size(); }

}  // namespace engine
