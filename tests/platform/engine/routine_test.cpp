/*
 * Checks when coroutine routines run, wait, stop and end as the engine ticks. Most tests start a
 * routine on a host component, advance frames, and compare the strings the routine pushed into the
 * shared steps list. That list is the only record of progress, so its size and order carry the
 * result. The last test steps a routine by hand, without a host or any ticks.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine::testing {
namespace {

struct Host : Component {};

class RoutineTest : public EngineTest {
 protected:
  Host& host = scene().CreateObject("host").Add<Host>();
  std::vector<std::string> steps;

  // The argument is taken by value, so it is copied into the coroutine's own storage and outlives
  // the caller's temporary. The body yields the one kind of wait it holds, and "after" is pushed
  // only once that wait is over.
  Routine Waiter(WaitInstruction wait) {
    steps.push_back("first");
    if (auto* s = std::get_if<WaitSeconds>(&wait)) co_yield *s;
    if (auto* r = std::get_if<WaitRealSeconds>(&wait)) co_yield *r;
    if (std::holds_alternative<NextFrame>(wait)) co_yield NextFrame{};
    steps.push_back("after");
  }
  // Frames until the routine ran its second step (or limit).
  int FramesUntilAfter(int limit, double delta = kFrame) {
    for (int frame = 1; frame <= limit; ++frame) {
      engine.Tick(delta);
      // Relies on "first" being in the list already, so the second entry can only be "after".
      // Frames count from 1, which means a result of 1 is the first tick after the start.
      if (steps.size() == 2) return frame;
    }
    return -1;
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  host.StartRoutine(Waiter(NextFrame{}));
  EXPECT_EQ(steps, std::vector<std::string>{"first"});
  EXPECT_EQ(FramesUntilAfter(5), 1);
}

struct TimingCase {
  const char* name;
  WaitInstruction wait;
  float timeScale;
  double delta;
  int expectedFrames;  // -1: never within the limit
  [[maybe_unused]] friend void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }
};


TEST_F(RoutineTest, WaitTimingsFollowScaledAndRealTime) {
  // A wait ends on the first frame whose summed time reaches it: steps of 0.2 s give 0.2, 0.4,
  // 0.6, so 0.5 s takes 3 frames. At double speed 1 s of game time passes in 0.5 s, or 30 frames.
  const std::vector<TimingCase> cases = {
      {"0.5 s at 60 fps", WaitSeconds{0.5f}, 1.0f, kFrame, 30},
      {"0.5 s in 0.2 s frames resumes at 0.6 s", WaitSeconds{0.5f}, 1.0f, 0.2, 3},
      {"scaled wait frozen at time scale 0", WaitSeconds{0.5f}, 0.0f, kFrame, -1},
      {"double speed halves the frames", WaitSeconds{1.0f}, 2.0f, kFrame, 30},
      {"real-time wait runs on at time scale 0", WaitRealSeconds{0.5f}, 0.0f, kFrame, 30},
      {"zero seconds resumes next frame", WaitSeconds{0.0f}, 1.0f, kFrame, 1},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    engine.GetTime().SetTimeScale(c.timeScale);
    host.StartRoutine(Waiter(c.wait));
    EXPECT_EQ(FramesUntilAfter(200, c.delta), c.expectedFrames);
    // The wait frozen at time scale 0 is still pending here. Left running, it would resume in a
    // later case and add its own "after" to the shared list.
    host.StopAllRoutines();
  }
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  RoutineHandle handle = host.StartRoutine(Waiter(WaitSeconds{0.1f}));
  EXPECT_TRUE(engine.Routines().IsRunning(handle));
  host.StopRoutine(handle);
  EXPECT_FALSE(engine.Routines().IsRunning(handle));
  // Thirty frames are about 0.5 s, well past the 0.1 s wait, so a routine still alive would have
  // shown itself.
  EXPECT_EQ(FramesUntilAfter(30), -1);
}

TEST_F(RoutineTest, RoutineDiesWithItsComponent) {
  host.StartRoutine(Waiter(WaitSeconds{0.1f}));
  scene().DestroyNow(host);
  EXPECT_EQ(FramesUntilAfter(30), -1);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  // A lambda coroutine reads its captures from the lambda object, not from its own frame. Both
  // lambdas are therefore named locals that last until the test ends, and outer holds its own copy
  // of inner.
  auto inner = [this]() -> Routine {
    steps.push_back("inner start");
    co_yield WaitSeconds{0.1f};
    steps.push_back("inner end");
  };
  auto outer = [this, inner]() -> Routine {
    steps.push_back("outer start");
    co_yield inner();
    steps.push_back("outer end");
  };
  host.StartRoutine(outer());
  EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(10);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterRenderingAndUntilChecksEachFrame) {
  bool rendered = false;
  engine.SetRenderCallback([&] {
    rendered = true;
    steps.push_back("render");
  });
  bool ready = false;
  auto routine = [&]() -> Routine {
    co_yield EndOfFrame{};
    steps.push_back(rendered ? "end of frame after render" : "too early");
    co_yield WaitUntil{[&] { return ready; }};
    steps.push_back("ready");
  };
  host.StartRoutine(routine());
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"render", "end of frame after render"}));
  Frames(3);
  // With ready still false, each of these frames adds nothing but its "render" entry.
  EXPECT_EQ(steps.back(), "render");
  ready = true;
  Frames(1);
  // "ready" comes just before the last "render", so the condition is checked ahead of rendering in
  // the same frame.
  EXPECT_EQ(steps[steps.size() - 2], "ready");
}

TEST_F(RoutineTest, RoutineCanBeSteppedByHandButNotReset) {
  auto routine = []() -> Routine {
    co_yield WaitSeconds{2.0f};
  }();
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_FLOAT_EQ(std::get<WaitSeconds>(routine.Current()).seconds, 2.0f);
  // Stepping by hand ignores the 2 s wait: this call resumes the body at once and runs it to its
  // end.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_FALSE(routine.MoveNext()) << "stepping after the end does nothing";
  EXPECT_THROW(routine.Reset(), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
