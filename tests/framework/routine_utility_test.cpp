// Ready-made routines: when each one ends and calls back, in scaled and real time, and how a
// routine is stopped.
#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/utility/routine_utility.h"
#include "support/case_name.h"
#include "support/engine_test.h"

namespace vesk::testing {
namespace {

using framework::utility::RoutineUtility;
using ::testing::ElementsAre;

// Quarter-second frames add up exactly in binary, so the ends below fall on exact frames.
constexpr double kQuarter = 0.25;
// Negative, because 0 already means that the routine ended inside StartRoutine.
constexpr int kNever = -1;
// At a quarter second each this is ten seconds, well past the latest expected end, frame 16. A
// case that ended after frame 40 would count as never ending.
constexpr int kFramesWatched = 40;

// The case stores a maker and not a finished routine, because the clock belongs to the engine that
// the fixture creates for each test, after the table has been built.
struct TimingCase {
  const char* name;
  std::function<engine::Routine(const engine::Time& clock, std::function<void()> callback)> make;
  float timeScale;
  int endFrame;      // frames ticked after the start when the routine has ended; 0: inside the start
  int expectedCalls;  // callbacks once ended
};
// Readable test names in CTest.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class RoutineTimingTest : public test_support::EngineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTimingTest, EndsOnItsFrame) {
  const TimingCase& c = GetParam();
  test_support::BareComponent& owner = scene().CreateObject("owner").Add<test_support::BareComponent>();
  engine.GetTime().SetTimeScale(c.timeScale);
  int calls = 0;
  const engine::RoutineHandle handle =
      owner.StartRoutine(c.make(engine.GetTime(), [&] { ++calls; }));
  // StartRoutine already runs the routine up to its first wait, so one with nothing to wait for
  // has ended before any tick.
  int endedAt = engine.Routines().IsRunning(handle) ? kNever : 0;
  for (int frame = 1; frame <= kFramesWatched && endedAt == kNever; ++frame) {
    engine.Tick(kQuarter);
    if (!engine.Routines().IsRunning(handle)) endedAt = frame;
  }
  EXPECT_EQ(endedAt, c.endFrame);
  // A routine that never ends must not have called back either, whatever the case lists.
  EXPECT_EQ(calls, c.endFrame == kNever ? 0 : c.expectedCalls);
}

// The condition keeps a reference to the clock, so the engine must outlive the routine.
engine::Routine FrameCountAtLeast(const engine::Time& clock, std::function<void()> callback) {
  return RoutineUtility::WaitUntil([&clock] { return clock.FrameCount() >= 5; }, std::move(callback));
}

// Two seconds take 2 / 0.25 = 8 frames at full speed. At half speed a frame adds 0.125 scaled
// seconds, which makes 16, and at scale 0 the wait never ends. Real-time waits ignore the scale
// and still end on frame 8. They expect no calls because WaitForRealTime is given no callback.
// Frame-count waits also run on while time is frozen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineTimingTest,
    ::testing::Values(
        TimingCase{"WaitAndDoTwoSeconds", [](auto&, auto cb) { return RoutineUtility::WaitAndDo(2.0f, cb); }, 1.0f, 8, 1},
        TimingCase{"WaitAndDoAtHalfSpeed", [](auto&, auto cb) { return RoutineUtility::WaitAndDo(2.0f, cb); }, 0.5f, 16, 1},
        TimingCase{"WaitAndDoNeverWhileFrozen", [](auto&, auto cb) { return RoutineUtility::WaitAndDo(2.0f, cb); }, 0.0f,
                   kNever, 0},
        TimingCase{"RealTimeTwoSeconds", [](auto& clock, auto) { return RoutineUtility::WaitForRealTime(2.0f, clock); },
                   1.0f, 8, 0},
        TimingCase{"RealTimeRunsOnWhileFrozen",
                   [](auto& clock, auto) { return RoutineUtility::WaitForRealTime(2.0f, clock); }, 0.0f, 8, 0},
        TimingCase{"RealTimeZeroEndsAtOnce", [](auto& clock, auto) { return RoutineUtility::WaitForRealTime(0.0f, clock); },
                   1.0f, 0, 0},
        TimingCase{"RealTimeNegativeEndsAtOnce",
                   [](auto& clock, auto) { return RoutineUtility::WaitForRealTime(-1.0f, clock); }, 1.0f, 0, 0},
        TimingCase{"ThreeFrames", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfNFrame(3, cb); }, 1.0f, 3, 1},
        TimingCase{"ThreeFramesWhileFrozen", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfNFrame(3, cb); },
                   0.0f, 3, 1},
        TimingCase{"OneFrame", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfNFrame(1, cb); }, 1.0f, 1, 1},
        TimingCase{"ZeroFramesAtOnce", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfNFrame(0, cb); }, 1.0f, 0, 1},
        TimingCase{"NegativeFramesAtOnce", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfNFrame(-2, cb); }, 1.0f,
                   0, 1},
        TimingCase{"UntilConditionHolds", FrameCountAtLeast, 1.0f, 5, 1},
        TimingCase{"EndOfFrame", [](auto&, auto cb) { return RoutineUtility::WaitForEndOfFrame(cb); }, 1.0f, 1, 1}),
    test_support::CaseName());

// The journal records drawing and callbacks in one list, so their order within a frame can be
// compared.
class RoutineUtilityTest : public test_support::EngineTest {
 protected:
  RoutineUtilityTest() : owner(scene().CreateObject("owner").Add<test_support::BareComponent>()) {
    // The callback writes to this fixture's journal, so it must not run after the fixture is gone.
    engine.SetRenderCallback([this] { journal.push_back("render"); });
  }
  test_support::BareComponent& owner;
  std::vector<std::string> journal;
};

TEST_F(RoutineUtilityTest, FrameCountWaitCallsBackAtTheRoutinePointNotAtTheEndOfTheFrame) {
  owner.StartRoutine(RoutineUtility::WaitForEndOfNFrame(1, [&] { journal.push_back("callback"); }));
  Frames(1);
  // The routine resumes before drawing, so its callback can still affect the frame about to be
  // shown.
  EXPECT_THAT(journal, ElementsAre("callback", "render"));
}

TEST_F(RoutineUtilityTest, EndOfFrameWaitCallsBackAfterTheFrameIsDrawn) {
  owner.StartRoutine(RoutineUtility::WaitForEndOfFrame([&] { journal.push_back("callback"); }));
  Frames(1);
  // Reversed from the frame-count wait, although both end on frame 1. Swapping one for the other
  // moves the callback across the draw.
  EXPECT_THAT(journal, ElementsAre("render", "callback"));
}

// In this form the routine does not run the follow-up itself. It passes it to the callback, which
// decides when to run it, or whether to.
TEST_F(RoutineUtilityTest, SecondWaitUntilFormHandsTheFollowUpToTheCallback) {
  bool ready = false;
  std::function<void()> heldFollowUp;
  owner.StartRoutine(RoutineUtility::WaitUntil(
      [&] { return ready; }, [&](std::function<void()> next) { heldFollowUp = std::move(next); },
      [&] { journal.push_back("follow-up"); }));
  Frames(2);
  EXPECT_FALSE(heldFollowUp);
  ready = true;
  Frames(1);
  ASSERT_TRUE(heldFollowUp);
  // Entries are counted by text because the journal also gains a render entry for each frame.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "follow-up"), 0);
  heldFollowUp();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "follow-up"), 1);
}

TEST_F(RoutineUtilityTest, StoppingWithAnEmptyHandleDoesNothing) {
  const engine::RoutineHandle running = owner.StartRoutine(RoutineUtility::WaitAndDo(1.0f, [] {}));
  // A null owner is accepted along with an empty handle. The other routine must be left running in
  // both calls.
  RoutineUtility::StopAndNullRoutine(engine::RoutineHandle{}, nullptr);
  RoutineUtility::StopAndNullRoutine(engine::RoutineHandle{}, &owner);
  EXPECT_TRUE(engine.Routines().IsRunning(running));
}

TEST_F(RoutineUtilityTest, StoppedRoutineNeverCallsBackAndTheCallerKeepsTheDeadHandle) {
  int calls = 0;
  engine::RoutineHandle handle = owner.StartRoutine(RoutineUtility::WaitAndDo(0.5f, [&] { ++calls; }));
  // This copy is for checking that the call leaves the caller's variable alone: despite its name,
  // StopAndNullRoutine does not clear it.
  const engine::RoutineHandle original = handle;
  RoutineUtility::StopAndNullRoutine(handle, &owner);
  // The half-second wait would have ended on the second of these frames.
  Frames(10, kQuarter);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(handle, original);
  // A stopped routine's handle still tests true, so callers must ask IsRunning to learn whether it
  // is alive.
  EXPECT_TRUE(static_cast<bool>(handle));
  EXPECT_FALSE(engine.Routines().IsRunning(handle));
}

TEST(RoutineStepsTest, SteppingAnEndedRoutineAnswersNoMoreStepsAndDoesNothing) {
  int calls = 0;
  engine::Routine routine = RoutineUtility::WaitForEndOfNFrame(0, [&] { ++calls; });
  // With zero frames to wait, the first step runs to the end and calls back. The second must not
  // call back again.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(calls, 1);
}

TEST(RoutineStepsTest, StepsYieldTheirWaitAndCannotBeReset) {
  engine::Routine routine = RoutineUtility::WaitAndDo(2.0f, [] {});
  ASSERT_TRUE(routine.MoveNext());
  // Current is meaningful only after MoveNext has answered true. It holds a variant, and get_if
  // gives null if the routine yielded some other kind of wait.
  const auto* wait = std::get_if<engine::WaitSeconds>(&routine.Current());
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->seconds, 2.0f);
  EXPECT_THROW(routine.Reset(), std::logic_error);
}

}  // namespace
}  // namespace vesk::testing
