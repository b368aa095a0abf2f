#pragma once
// Records named calls with the thread each came on, from any thread, and lets a test wait for
// them with a generous limit (the waits end as soon as the calls arrive).
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk::testing {

class CallRecorder {
 public:
  struct Call {
    std::string name;
    std::thread::id thread;
    std::chrono::steady_clock::time_point when;
  };

  void Record(std::string name) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back({std::move(name), std::this_thread::get_id(), std::chrono::steady_clock::now()});
    }
    arrived_.notify_all();
  }

  // A callable that records `name` when called with any arguments.
  auto Recording(std::string name) {
    return [this, name](auto&&...) { Record(name); };
  }

  // True once `count` calls have arrived; false after the limit.
  bool WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return calls_.size() >= count; });
  }

  std::vector<Call> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : Calls()) names.push_back(call.name);
    return names;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Call> calls_;
};

}  // namespace sdk::testing
