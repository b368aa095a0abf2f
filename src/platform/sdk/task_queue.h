#pragma once
// The SDK stand-ins' work: tasks that fall due after a delay on the queue's own clock, which the
// engine moves on by its real time every frame (the queue is one of the engine's real-time
// systems). A fast-forward headless run, a window and a browser therefore see the same SDK
// events at the same moments of the game, and no thread is needed.
//
// Tasks run on the thread that advances the queue: the engine's main thread. Posting is safe
// from any thread. A task that throws is logged and skipped.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/engine.h"

namespace sdk {

class TaskQueue : public engine::RealTimeSystem {
 public:
  void Post(std::function<void()> task) { PostAfter(std::chrono::milliseconds{0}, std::move(task)); }
  void PostAfter(std::chrono::milliseconds delay, std::function<void()> task);

  // Moves the clock on by `seconds` (negative or NaN counts as 0) and runs every task due by then:
  // earliest first, equal due times in posting order, including tasks that those tasks post and
  // that are already due.
  void Advance(double seconds);
  // Runs the tasks due by now without moving the clock.
  void RunDue() { Advance(0.0); }
  void AdvanceRealTime(double seconds) override { Advance(seconds); }

  // Seconds the clock has moved since the queue was made.
  double Now() const;
  // Tasks waiting, due or not.
  std::size_t Pending() const;
  // Drops every waiting task (a test's clean slate).
  void Clear();

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };
  static bool RunsLater(const Task& a, const Task& b);
  bool PopDue(Task& out);

  mutable std::mutex mutex_;
  std::vector<Task> tasks_;  // a heap ordered by RunsLater
  std::uint64_t nextOrder_ = 0;
  double now_ = 0.0;
};

// The one queue every stand-in posts to.
TaskQueue& Tasks();

}  // namespace sdk
