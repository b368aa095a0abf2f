/*
 * Checks a worker's ordering, thread, error handling and idle wait by posting named recording
 * tasks and reading back what the recorder saw. The worker is declared after the recorder in each
 * test, so it is destroyed first, while the recorder its tasks use still exists.
 */
#include "sdk/worker_thread.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "call_recorder.h"
#include "engine/log.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(WorkerThreadTest, RunsTasksByDueTimeThenPostingOrderOnItsOwnThread) {
  sdk::testing::CallRecorder recorder;
  sdk::WorkerThread worker;
  // Posted first but due last, so running tasks purely in posting order would fail the test.
  worker.PostAfter(30ms, recorder.Recording("late"));
  worker.Post(recorder.Recording("first"));
  worker.Post(recorder.Recording("second"));

  ASSERT_TRUE(recorder.WaitFor(3));
  EXPECT_THAT(recorder.Names(), ElementsAre("first", "second", "late"));
  for (const auto& call : recorder.Calls()) EXPECT_NE(call.thread, std::this_thread::get_id());
}

TEST(WorkerThreadTest, TaskThatThrowsIsLoggedAndLaterTasksStillRun) {
  engine::LogCapture log;
  sdk::testing::CallRecorder recorder;
  sdk::WorkerThread worker;
  worker.Post([] { throw std::runtime_error("boom"); });
  worker.Post(recorder.Recording("after"));

  // The throwing task records nothing, so the one call waited for is "after".
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_TRUE(log.Contains("SDK worker: a callback threw and was skipped: boom"));
}

TEST(WorkerThreadTest, WaitUntilIdleReturnsAfterDueTasksButNotLaterOnes) {
  sdk::testing::CallRecorder recorder;
  sdk::WorkerThread worker;
  worker.Post(recorder.Recording("due"));
  worker.PostAfter(10s, recorder.Recording("much later"));

  worker.WaitUntilIdle();
  EXPECT_THAT(recorder.Names(), ElementsAre("due"));
  // Destroying the worker drops the task that is not due yet instead of waiting for it.
}

}  // namespace
