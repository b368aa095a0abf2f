#pragma once
// std::atomic<std::shared_ptr<T>> where the standard library has it. Emscripten's libc++ 13 lacks
// it; there a small lock-guarded stand-in offers the three operations we use.
#include <atomic>
#include <memory>
#include <mutex>

namespace compat {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // As std::atomic: stores desired when the value still is expected, else loads it into expected.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    std::lock_guard lock(mutex_);
    if (value_ == expected) {
      value_ = std::move(desired);
      return true;
    }
    expected = value_;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};
#endif

}  // namespace compat
