#include "sdk/task_queue.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log.h"

namespace sdk {
namespace {

// A task that keeps posting due work would otherwise hold the frame forever.
constexpr int kMaxTasksPerAdvance = 100000;

void RunGuarded(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SDK task queue: a task threw and was skipped: ") + error.what());
  } catch (...) {
    engine::Log::Error("SDK task queue: a task threw and was skipped");
  }
}

}  // namespace

bool TaskQueue::RunsLater(const Task& a, const Task& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void TaskQueue::PostAfter(std::chrono::milliseconds delay, std::function<void()> task) {
  if (!task) return;
  const double seconds = std::chrono::duration<double>(std::max(delay, std::chrono::milliseconds{0})).count();
  std::lock_guard lock(mutex_);
  tasks_.push_back({now_ + seconds, nextOrder_++, std::move(task)});
  std::push_heap(tasks_.begin(), tasks_.end(), RunsLater);
}

bool TaskQueue::PopDue(Task& out) {
  std::lock_guard lock(mutex_);
  // Sums of frame deltas land a hair short of round delays; count those as due.
  if (tasks_.empty() || tasks_.front().due > now_ + engine::kTimeEpsilon) return false;
  std::pop_heap(tasks_.begin(), tasks_.end(), RunsLater);
  out = std::move(tasks_.back());
  tasks_.pop_back();
  return true;
}

void TaskQueue::Advance(double seconds) {
  {
    std::lock_guard lock(mutex_);
    if (seconds > 0.0 && std::isfinite(seconds)) now_ += seconds;
  }
  Task task;
  for (int ran = 0; ran < kMaxTasksPerAdvance && PopDue(task); ++ran) {
    RunGuarded(task.run);
    task.run = nullptr;  // release what the task holds before the next one
  }
}

double TaskQueue::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t TaskQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void TaskQueue::Clear() {
  std::vector<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }
}

TaskQueue& Tasks() {
  static TaskQueue queue;
  return queue;
}

}  // namespace sdk
