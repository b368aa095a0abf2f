#pragma once
// Records named calls with the SDK clock's time at each, and moves the SDK task queue on until
// the calls a test expects have arrived.
#include <chrono>
#include <string>
#include <vector>

#include "sdk/task_queue.h"

namespace sdk::testing {

class CallRecorder {
 public:
  struct Call {
    std::string name;
    double at;  // the SDK task queue's clock, seconds
  };

  void Record(std::string name) { calls_.push_back({std::move(name), Tasks().Now()}); }

  // A callable that records `name` when called with any arguments.
  auto Recording(std::string name) {
    return [this, name](auto&&...) { Record(name); };
  }

  // Advances the queue a frame (1/60 s) at a time until `count` calls have arrived; false once
  // `limit` of SDK time has passed without them.
  bool AdvanceUntil(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    Tasks().RunDue();
    const double until = Tasks().Now() + std::chrono::duration<double>(limit).count();
    while (calls_.size() < count) {
      if (Tasks().Now() >= until) return false;
      Tasks().Advance(1.0 / 60.0);
    }
    return true;
  }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls_) names.push_back(call.name);
    return names;
  }

 private:
  std::vector<Call> calls_;
};

// Seconds of a duration, to compare with the SDK clock.
inline double Seconds(std::chrono::milliseconds duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace sdk::testing
