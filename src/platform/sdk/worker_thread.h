#pragma once
// One background thread that runs posted tasks once they are due, earliest first and, for equal
// due times, in posting order. The SDK stand-ins raise their events on such threads, as real
// SDKs do on theirs. Destroying the worker drops tasks that are not due yet and joins the thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

class WorkerThread {
 public:
  using Clock = std::chrono::steady_clock;

  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Safe from any thread, the worker's own included. A task that throws is logged and skipped.
  void Post(std::function<void()> task) { PostAfter(Clock::duration::zero(), std::move(task)); }
  void PostAfter(Clock::duration delay, std::function<void()> task);

  // Blocks until every task due by now has run. Must not be called on the worker itself
  // (it would wait for itself); there it returns at once.
  void WaitUntilIdle();

  bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Task {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
  };
  static bool RunsLater(const Task& a, const Task& b);
  void Run();
  void RunGuarded(const std::function<void()>& task);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> tasks_;  // a heap ordered by RunsLater
  std::uint64_t nextOrder_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after the members it uses exist
};

}  // namespace sdk
