#pragma once
// An SDK event: a list of handlers that the SDK raises on its own thread, so, unlike the
// engine's events::HandlerList, it is guarded by a lock. Handlers are added and removed on any
// thread (the game does it on the main thread); raising calls the handlers present when the
// raise starts, without holding the list's lock, so a handler may add or remove handlers.
// Identity follows the engine's events: a member handler is its object and member function, a
// plain callable has a caller-chosen key; a handler added twice runs twice and removing it
// removes one entry.
//
// A handler added with AddThrough runs on the main thread instead: each raise posts the call to
// the given queue. Removing it also cancels its calls still waiting in the queue.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/handler_list.h"
#include "engine/main_thread_queue.h"
#include "sdk/through_queue.h"

namespace sdk {

template <class... Args>
class ThreadSafeHandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(engine::HandlerKey key, Handler handler) { Insert(key, std::move(handler), nullptr); }

  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    Add(KeyOf(owner, method), BindMember(owner, method));
  }

  void AddThrough(engine::MainThreadQueue& queue, engine::HandlerKey key, Handler handler) {
    auto live = std::make_shared<std::atomic<bool>>(true);
    Handler posting = ThroughQueue<Args...>(queue, std::move(handler), live);
    Insert(key, std::move(posting), std::move(live));
  }

  template <class T>
  void AddThrough(engine::MainThreadQueue& queue, T* owner, void (T::*method)(Args...)) {
    AddThrough(queue, KeyOf(owner, method), BindMember(owner, method));
  }

  // Removes the first entry with this key; false when there was none.
  bool Remove(engine::HandlerKey key) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return false;
    if (it->live) it->live->store(false);
    entries_.erase(it);
    return true;
  }

  template <class T>
  bool Remove(T* owner, void (T::*method)(Args...)) {
    return Remove(KeyOf(owner, method));
  }

  void Raise(Args... args) const {
    std::vector<Entry> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = entries_;
    }
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

  template <class T>
  static engine::HandlerKey KeyOf(const T* owner, void (T::*method)(Args...)) {
    return engine::HandlerList<Args...>::KeyOf(owner, method);
  }

 private:
  struct Entry {
    engine::HandlerKey key;
    Handler handler;
    std::shared_ptr<std::atomic<bool>> live;  // only for queued handlers
  };

  template <class T>
  static Handler BindMember(T* owner, void (T::*method)(Args...)) {
    return [owner, method](Args... args) { (owner->*method)(args...); };
  }

  void Insert(engine::HandlerKey key, Handler handler, std::shared_ptr<std::atomic<bool>> live) {
    if (!handler) return;
    std::lock_guard lock(mutex_);
    entries_.push_back({key, std::move(handler), std::move(live)});
  }

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace sdk
