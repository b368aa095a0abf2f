#pragma once
// A list of handlers called in the order they were added, on one thread: the engine's events
// (clicks, fingers down, saving). The SDKs' lists, raised from their own threads, are
// sdk::ThreadSafeHandlerList. A handler added twice runs twice; removing it removes one entry.
// Handlers are identified by a key: the object and member function for member handlers, or a
// caller-chosen key for plain callables.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace events {

struct HandlerKey {
  const void* owner = nullptr;
  std::array<unsigned char, 16> slot{};
  bool operator==(const HandlerKey&) const = default;
};

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(HandlerKey key, Handler handler) { entries_.push_back({key, std::move(handler)}); }

  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    Add(KeyOf(owner, method), [owner, method](Args... args) { (owner->*method)(args...); });
  }

  void Remove(HandlerKey key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.end()) entries_.erase(it);
  }

  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    Remove(KeyOf(owner, method));
  }

  // Calls every handler present when the call starts; handlers may add or remove others.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

  std::size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  template <class T, class M>
  static HandlerKey KeyOf(const T* owner, M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large for a handler key");
    HandlerKey key;
    key.owner = owner;
    std::memcpy(key.slot.data(), &method, sizeof(M));
    return key;
  }

 private:
  struct Entry {
    HandlerKey key;
    Handler handler;
  };
  std::vector<Entry> entries_;
};

}  // namespace events
