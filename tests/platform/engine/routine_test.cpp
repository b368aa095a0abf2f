/*
 * Drives coroutine routines through the engine frame by frame and checks when they resume. A test
 * starts a routine on `owner`, which runs it up to its first wait inside the start call, then
 * ticks the engine by a chosen delta and looks at what the routine left behind, such as the
 * `steps` log or the `runs` count. RoutineTest covers single waits, stopping, nesting and order
 * within a frame; RhythmTest builds on it for repeated waits, whose rate must not depend on frame
 * length. The last test steps a routine by hand, with no tick.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine::testing {
namespace {

class RoutineTest : public EngineTest {
 protected:
  test_support::BareComponent& owner = scene().CreateObject("owner").Add<test_support::BareComponent>();
  std::vector<std::string> steps;

  // Logs a step on either side of one wait. A kind of wait not tested for here yields nothing, so
  // both steps would run inside the start call.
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
      // Two entries mean "first" and "after", so `steps` must be empty before the routine starts.
      if (steps.size() == 2) return frame;
    }
    return -1;
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  owner.StartRoutine(Waiter(NextFrame{}));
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
  // The wait ends on the first frame at or past its due time: 0.2 s frames reach 0.2, 0.4, then
  // 0.6, so 0.5 s takes 3. At time scale 2, 30 frames cover the 1 s wait in half a second of real
  // time.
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
    owner.StartRoutine(Waiter(c.wait));
    EXPECT_EQ(FramesUntilAfter(200, c.delta), c.expectedFrames);
    // The wait frozen at time scale 0 is still pending here. Left running, it would wake during
    // the double-speed case after 15 frames and add an "after" too early.
    owner.StopAllRoutines();
  }
}

// A routine that runs every `seconds` for ever, as the ball spawner does; `chained` starts a fresh
// routine for every wait, as the spawner's counting chain does.
class RhythmTest : public RoutineTest {
 protected:
  Routine Loop(float seconds) {
    while (true) {
      co_yield WaitSeconds{seconds};
      ++runs;
    }
  }
  // Starting the next link runs it to its own wait at once, while this one is still in its last
  // step; that wait stops the chain from recursing without end.
  Routine Link(float seconds) {
    co_yield WaitSeconds{seconds};
    ++runs;
    StartLink(seconds);
  }
  void StartLink(float seconds) { owner.StartRoutine(Link(seconds)); }
  // Runs for `total` seconds of frames that take `frameSeconds` each, in turn.
  void RunFor(double total, const std::vector<double>& frameSeconds) {
    double elapsed = 0.0;
    // The small margin keeps a rounding error in the sum from adding one more, almost empty frame.
    for (std::size_t i = 0; elapsed + 1e-9 < total; ++i) {
      // The last frame is cut so the total comes out exact: the uneven frames reach 9.935 s, and
      // the next 0.07 becomes 0.065.
      const double delta = std::min(frameSeconds[i % frameSeconds.size()], total - elapsed);
      engine.Tick(delta);
      elapsed += delta;
    }
  }
  int runs = 0;
};

TEST_F(RhythmTest, AWaitInALoopRunsItsRateAtAnyFrameLength) {
  struct Case {
    const char* name;
    float wait;
    std::vector<double> frames;
    int runsIn10Seconds;
  };
  // Counting a wait from the waking frame would fail here: in 0.05 s frames a wait of 1/7 s would
  // take 0.15 s, giving 66 runs instead of 70.
  const std::vector<Case> cases = {
      {"7 a second at 60 Hz", 1.0f / 7.0f, {1.0 / 60.0}, 70},
      {"7 a second at 144 Hz", 1.0f / 7.0f, {1.0 / 144.0}, 70},
      {"7 a second in 0.05 s frames", 1.0f / 7.0f, {0.05}, 70},
      {"7 a second in uneven frames", 1.0f / 7.0f, {0.004, 0.03, 0.011, 0.07}, 70},
      {"30 a second in 0.1 s frames, three in a frame", 1.0f / 30.0f, {0.1}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runs = 0;
    owner.StopAllRoutines();
    owner.StartRoutine(Loop(c.wait));
    RunFor(10.0, c.frames);
    EXPECT_EQ(runs, c.runsIn10Seconds);
  }
}

TEST_F(RhythmTest, AChainOfRoutinesEachStartingTheNextKeepsTheRhythm) {
  for (const std::vector<double>& frames : {std::vector<double>{1.0 / 60.0}, {0.05}, {0.1}, {0.004, 0.03, 0.011}}) {
    SCOPED_TRACE(frames.front());
    runs = 0;
    owner.StopAllRoutines();
    // In 0.1 s frames 150 runs means three links for every two frames, so a link started late must
    // inherit the due time of the one before it.
    StartLink(1.0f / 15.0f);
    RunFor(10.0, frames);
    EXPECT_EQ(runs, 150);
  }
}

TEST_F(RhythmTest, TheNextWaitCountsFromWhenTheLastWasDueNotFromTheFrameThatWokeIt) {
  std::vector<double> wokeAt;
  // The captures live in the closure, not in the coroutine, so the lambda needs a name that
  // outlasts the frames below.
  auto twice = [&]() -> Routine {
    co_yield WaitSeconds{0.5f};
    wokeAt.push_back(engine.GetTime().GameSeconds());
    co_yield WaitSeconds{0.5f};
    wokeAt.push_back(engine.GetTime().GameSeconds());
  };
  owner.StartRoutine(twice());
  // Six frames reach 1.2 s, when a wait wrongly counted from 0.6 would also have ended, so such a
  // mistake shows in the times rather than in the size.
  Frames(6, 0.2);
  ASSERT_EQ(wokeAt.size(), 2u);
  EXPECT_NEAR(wokeAt[0], 0.6, 1e-9) << "due at 0.5";
  EXPECT_NEAR(wokeAt[1], 1.0, 1e-9) << "due at 1.0, not at 1.1";
}

TEST_F(RhythmTest, AWaitOfNoTimeStillWaitsAFrameAndATinyOneFallsBehindInsteadOfHoldingTheFrame) {
  auto noTime = [&]() -> Routine {
    while (true) {
      co_yield WaitSeconds{0.0f};
      ++runs;
    }
  };
  owner.StartRoutine(noTime());
  Frames(10);
  EXPECT_EQ(runs, 10);
  owner.StopAllRoutines();
  runs = 0;
  owner.StartRoutine(Loop(1e-6f));
  Frames(1);
  // A frame is thousands of times longer than this wait, so the runner's cap ends the catching up:
  // one ordinary wake plus the allowed extra steps.
  EXPECT_EQ(runs, 1 + RoutineRunner::kMaxCatchUpSteps);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
  RoutineHandle handle = owner.StartRoutine(Waiter(WaitSeconds{0.1f}));
  EXPECT_TRUE(engine.Routines().IsRunning(handle));
  owner.StopRoutine(handle);
  EXPECT_FALSE(engine.Routines().IsRunning(handle));
  // The 0.1 s wait would be over after about 6 frames, so 30 leave ample room for a wrong resume.
  EXPECT_EQ(FramesUntilAfter(30), -1);
}

TEST_F(RoutineTest, RoutineDiesWithItsComponent) {
  owner.StartRoutine(Waiter(WaitSeconds{0.1f}));
  scene().DestroyNow(owner);
  EXPECT_EQ(FramesUntilAfter(30), -1);
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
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
  owner.StartRoutine(outer());
  // Yielding a routine starts it in the same step, so both first entries are there before any
  // frame.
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
  owner.StartRoutine(routine());
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"render", "end of frame after render"}));
  Frames(3);
  EXPECT_EQ(steps.back(), "render");
  ready = true;
  Frames(1);
  // The condition is checked before rendering, so "ready" comes just ahead of that frame's
  // "render".
  EXPECT_EQ(steps[steps.size() - 2], "ready");
}

TEST_F(RoutineTest, RoutineCanBeSteppedByHandButNotReset) {
  auto routine = []() -> Routine {
    co_yield WaitSeconds{2.0f};
  }();
  // MoveNext runs to the next yield and returns true while there is one; Current then holds the
  // yielded wait, which nobody serves here, so the next call goes on at once.
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_FLOAT_EQ(std::get<WaitSeconds>(routine.Current()).seconds, 2.0f);
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_FALSE(routine.MoveNext()) << "stepping after the end does nothing";
  EXPECT_THROW(routine.Reset(), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
