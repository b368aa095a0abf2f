/*
 * Runs delayed tasks on one thread, taken from a heap that posters fill under the mutex. Run
 * sleeps until the front task is due or a post or the destructor wakes it, then executes the task
 * unlocked. Destruction lets a running task finish and drops those still in the heap.
 */
#include "sdk/worker_thread.h"

#include <algorithm>
#include <exception>
#include <future>
#include <string>

#include "engine/log.h"

namespace sdk {

WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot check it, miss the notification and then sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool WorkerThread::RunsLater(const Task& a, const Task& b) {
  // Reversed on purpose: the standard heap keeps its largest element in front, so "later" must
  // rank lower for the earliest task to surface. With equal due times, order 3 comes out before
  // order 4.
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void WorkerThread::PostAfter(Clock::duration delay, std::function<void()> task) {
  if (!task) return;
  const Clock::time_point due = Clock::now() + std::max(delay, Clock::duration::zero());
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back({due, nextOrder_++, std::move(task)});
    std::push_heap(tasks_.begin(), tasks_.end(), RunsLater);
  }
  // Wakes the worker even if it is sleeping towards a later due time, since the new task may be
  // the earlier one.
  wake_.notify_all();
}

void WorkerThread::WaitUntilIdle() {
  if (IsWorkerThread()) return;
  // A marker posted now runs after every task that is due by now.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> reached = done->get_future();
  // The promise is shared because std::function needs a copyable callable and a promise can only
  // be moved.
  Post([done] { done->set_value(); });
  reached.wait();
}

void WorkerThread::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const Clock::time_point due = tasks_.front().due;
    if (Clock::now() < due) {
      // Looping back afterwards rechecks the stop mark and the front task, which covers early and
      // spurious wake-ups.
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(tasks_.begin(), tasks_.end(), RunsLater);
    Task task = std::move(tasks_.back());
    tasks_.pop_back();
    lock.unlock();
    RunGuarded(task.run);
    task.run = nullptr;  // release what the task holds before taking the lock again
    lock.lock();
  }
}

void WorkerThread::RunGuarded(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SDK worker: a callback threw and was skipped: ") + error.what());
  } catch (...) {
    engine::Log::Error("SDK worker: a callback threw and was skipped");
  }
}

}  // namespace sdk
