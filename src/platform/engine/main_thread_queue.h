#pragma once
// Hands work from other threads (SDK callbacks) to the main thread. The engine drains the
// queue at the start of every frame, so posted work never races with the frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }

  // Main thread only: runs everything posted so far, in posting order. Work posted while
  // draining runs in the next drain.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }

  bool Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
