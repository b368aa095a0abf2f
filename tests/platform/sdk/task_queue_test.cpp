/*
 * Checks the queue that runs SDK callbacks on a clock of its own. Posting only stores a task;
 * tasks run when the clock is advanced or the due ones are asked for, by due time and then by
 * posting order. The last test hands the clock to the engine, which must feed it real time.
 */
#include "sdk/task_queue.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "call_recorder.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TaskQueueTest, RunsTasksWhenTheClockReachesThemByDueTimeThenPostingOrder) {
  sdk::testing::CallRecorder recorder;
  sdk::TaskQueue queue;
  // Posted first but due last, so the order of posting alone would put it in the wrong place.
  queue.PostAfter(30ms, recorder.Recording("late"));
  queue.Post(recorder.Recording("first"));
  queue.PostAfter(10ms, [&] {
    recorder.Record("middle");
    queue.Post(recorder.Recording("posted by middle"));  // already due: runs in the same advance
  });
  queue.Post(recorder.Recording("second"));
  EXPECT_THAT(recorder.Names(), IsEmpty()) << "nothing runs before the queue is advanced";

  queue.RunDue();
  EXPECT_THAT(recorder.Names(), ElementsAre("first", "second"));
  queue.Advance(0.02);
  EXPECT_THAT(recorder.Names(), ElementsAre("first", "second", "middle", "posted by middle"));
  // The clock stands at 29.9 ms, just short of the 30 ms task; the next 0.1 ms brings it there.
  queue.Advance(0.0099);
  EXPECT_EQ(recorder.Names().size(), 4u);
  queue.Advance(0.0001);
  EXPECT_THAT(recorder.Names(), ElementsAre("first", "second", "middle", "posted by middle", "late"));
}

TEST(TaskQueueTest, TaskThatThrowsIsLoggedAndLaterTasksStillRun) {
  engine::LogCapture log;
  sdk::testing::CallRecorder recorder;
  sdk::TaskQueue queue;
  // The exception must not escape RunDue, or the task behind it would be held up as well.
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post(recorder.Recording("after"));
  queue.RunDue();
  EXPECT_THAT(recorder.Names(), ElementsAre("after"));
  EXPECT_TRUE(log.Contains("SDK task queue: a task threw and was skipped: boom"));
}

TEST(TaskQueueTest, TheEngineAdvancesItByRealTimeEvenWhileGameTimeStandsStill) {
  sdk::testing::CallRecorder recorder;
  sdk::TaskQueue queue;
  engine::Engine engine;
  engine.AddRealTimeSystem(&queue);
  // If it counted twice, each frame would move the clock by 2/60 s and the task would run in the
  // third frame.
  engine.AddRealTimeSystem(&queue);  // once is enough
  engine.GetTime().SetTimeScale(0.0f);
  queue.PostAfter(100ms, recorder.Recording("due"));

  // Five frames make 83 ms, short of the 100 ms delay; the sixth reaches it, although the time
  // scale is zero.
  for (int frame = 0; frame < 5; ++frame) engine.Tick(1.0 / 60.0);
  EXPECT_THAT(recorder.Names(), IsEmpty());
  engine.Tick(1.0 / 60.0);
  EXPECT_THAT(recorder.Names(), ElementsAre("due"));
  EXPECT_NEAR(queue.Now(), 0.1, 1e-9);

  // Once removed, the queue's clock must stand still while the engine ticks on for a full second.
  engine.RemoveRealTimeSystem(&queue);
  engine.Tick(1.0);
  EXPECT_NEAR(queue.Now(), 0.1, 1e-9);
}

}  // namespace
