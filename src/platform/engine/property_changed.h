#pragma once
// Property-change notification: an object announces that one of its properties changed, with
// the property's name. Subscribing and unsubscribing are safe from any thread: the handler list
// is immutable and replaced with a compare-and-swap, so a notification walks a stable snapshot.
// Handlers run synchronously on the thread that raised the notification.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compat/atomic_shared_ptr.h"
#include "engine/handler_list.h"
#include "engine/event_args.h"

namespace engine {

class PropertyChangedEventArgs : public EventArgs {
 public:
  explicit PropertyChangedEventArgs(std::string propertyName) : propertyName_(std::move(propertyName)) {}
  const std::string& PropertyName() const { return propertyName_; }

 private:
  std::string propertyName_;
};

class INotifyPropertyChanged;

// The thread-safe handler list behind a PropertyChanged event. A handler added twice runs twice;
// removing one removes its latest entry.
class PropertyChangedEvent {
 public:
  using Handler = std::function<void(INotifyPropertyChanged& sender, const PropertyChangedEventArgs& args)>;

  void Add(HandlerKey key, Handler handler);
  void Remove(HandlerKey key);

  template <class T>
  void Add(T* owner, void (T::*method)(INotifyPropertyChanged&, const PropertyChangedEventArgs&)) {
    Add(HandlerList<>::KeyOf(owner, method),
        [owner, method](INotifyPropertyChanged& sender, const PropertyChangedEventArgs& args) {
          (owner->*method)(sender, args);
        });
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(INotifyPropertyChanged&, const PropertyChangedEventArgs&)) {
    Remove(HandlerList<>::KeyOf(owner, method));
  }

  // Calls the handlers subscribed when the call starts, in subscription order.
  void Invoke(INotifyPropertyChanged& sender, const PropertyChangedEventArgs& args) const;
  bool Empty() const { return Count() == 0; }
  std::size_t Count() const;

 private:
  struct Entry {
    HandlerKey key;
    Handler handler;
  };
  using List = std::vector<Entry>;

  // Builds the next list from the current one and swaps it in, retrying if another thread won.
  template <class Change>
  void Replace(Change&& change);

  compat::AtomicSharedPtr<const List> handlers_{std::make_shared<const List>()};
};

// Implemented by objects that announce property changes.
class INotifyPropertyChanged {
 public:
  virtual ~INotifyPropertyChanged() = default;
  virtual void AddPropertyChanged(HandlerKey key, PropertyChangedEvent::Handler handler) = 0;
  virtual void RemovePropertyChanged(HandlerKey key) = 0;
};

}  // namespace engine
