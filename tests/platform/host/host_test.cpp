// The frame every host shares, through a host whose platform events a test scripts.
#include "host/host.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/handler_list.h"
#include "host/headless/headless_host.h"
#include "support/temp_folder.h"

namespace host {
namespace {

using ::testing::ElementsAre;

// A host whose "platform" is a list of what happens before each frame, and whose clock the test
// drives: each frame takes the next of `frameSeconds`, in turn.
class ScriptedHost : public Host {
 public:
  // Keeps a reference to the journal, so the test's vector must outlive the host.
  ScriptedHost(engine::Engine& engine, HostHooks hooks, std::vector<std::string>& journal)
      : Host(engine, std::move(hooks)), journal_(journal) {}

  std::function<void(ScriptedHost&)> nextEvents;
  // The default is a hair shorter than the engine's float step, yet tests that run on it expect
  // one step from a single frame. The list must not be empty, as FrameSeconds takes a remainder by
  // its size.
  std::vector<double> frameSeconds{1.0 / 60.0};
  std::vector<double> alphas;  // of every picture drawn
  using Host::ComeBack;
  using Host::GoToBackground;
  using Host::Key;

 protected:
  void PumpEvents() override {
    journal_.push_back("events");
    // The script is taken out before it runs, so it happens in one frame only, and a script may
    // set the next one without it being wiped.
    if (auto events = std::exchange(nextEvents, nullptr)) events(*this);
  }
  void WaitWhilePaused() override { journal_.push_back("waits"); }
  // Picks by the host's frame count, so the lengths repeat in turn: with two entries, even frames
  // take the first and odd frames the second.
  double FrameSeconds() override { return frameSeconds[FrameCount() % frameSeconds.size()]; }
  void KeepPose() override { journal_.push_back("keep"); }
  void Render(double alpha) override {
    journal_.push_back("render");
    alphas.push_back(alpha);
  }
  void Present() override { journal_.push_back("present"); }
  // Notes only whether any time passed: "sound 1" when the seconds are above zero, "sound 0"
  // otherwise.
  void AdvanceSound(double seconds) override { journal_.push_back("sound " + std::to_string(seconds > 0.0)); }

 private:
  std::vector<std::string>& journal_;
};

// The folder is declared before the engine because Settings() reads its path while the engine is
// being built. Each test gets its own folder, so preferences do not leak between tests.
class HostTest : public ::testing::Test {
 protected:
  engine::EngineSettings Settings() {
    engine::EngineSettings settings;
    settings.dataFolder = data.Path();
    return settings;
  }
  bool PrefsWritten() { return std::filesystem::exists(data.Path() / engine::PreferenceStore::kFileName); }

  test_support::TempFolder data;
  engine::Engine engine{Settings()};
  std::vector<std::string> journal;
};

TEST_F(HostTest, AFrameTakesEventsStepsRendersPresentsAndSoundsInThatOrder) {
  HostHooks hooks;
  hooks.beforeStep = [&](std::uint64_t step) { journal.push_back("before step " + std::to_string(step)); };
  hooks.afterStep = [&](std::uint64_t step) { journal.push_back("after step " + std::to_string(step)); };
  hooks.afterFrame = [&](std::uint64_t frame) { journal.push_back("after frame " + std::to_string(frame)); };
  ScriptedHost host(engine, hooks, journal);
  const auto step = static_cast<double>(engine.GetTime().FixedStep());
  host.frameSeconds = {2.0 * step, 0.5 * step};  // two steps, then none
  EXPECT_EQ(host.Run(2), 2u);
  // In a frame of two steps the pose is kept once, just before the last step, so the picture can
  // lie between the last two states. The second frame holds half a step: it runs and keeps
  // nothing, but still renders, presents and calls the sound with no time to advance.
  EXPECT_THAT(journal, ElementsAre("events", "before step 0", "after step 0", "keep", "before step 1", "after step 1",
                                   "render", "present", "sound 1", "after frame 0",  //
                                   "events", "render", "present", "sound 0", "after frame 1"));
  EXPECT_EQ(engine.GetTime().FrameCount(), 2u);
  EXPECT_EQ(host.StepCount(), 2u);
  EXPECT_EQ(host.Ticks().Count(), 2u);
}

// Whatever the frames, the game runs one step per fixed step of real time, and each picture lies
// as far between the last two steps' states as the time left over reaches.
TEST_F(HostTest, FramesOfAnyLengthRunTheStepsTheirTimeHolds) {
  // Frame lengths are in steps and repeat in turn. The uneven four add up to 0.24 + 1.8 + 0.66 +
  // 3.3 = 6 steps, so 40 frames are ten rounds, or 60 steps.
  struct Case {
    const char* name;
    std::vector<double> frames;
    int frameCount;
    std::uint64_t steps;
  };
  // In steps (the engine's step is 1/60 s as a float, a hair longer than 1/60).
  const std::vector<Case> cases = {
      {"30 Hz: two a frame", {2.0}, 30, 60},
      {"144 Hz: a second of frames is 60 steps", {60.0 / 144.0}, 144, 60},
      {"50 Hz", {60.0 / 50.0}, 50, 60},
      {"uneven frames", {0.24, 1.8, 0.66, 3.3}, 40, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Step and frame counts are compared from zero, so each case needs its own engine.
    engine::Engine own{Settings()};
    std::vector<std::string> ignored;
    ScriptedHost host(own, {}, ignored);
    const auto step = static_cast<double>(own.GetTime().FixedStep());
    host.frameSeconds.clear();
    for (const double steps : c.frames) host.frameSeconds.push_back(steps * step);
    host.Run(static_cast<std::uint64_t>(c.frameCount));
    EXPECT_EQ(host.StepCount(), c.steps);
    EXPECT_EQ(own.GetTime().FrameCount(), c.steps);
    EXPECT_NEAR(own.GetTime().GameSeconds(), static_cast<double>(c.steps) * step, 1e-9);
    for (const double alpha : host.alphas) {
      // Alpha is the share of a step left over after the whole steps are taken. A full 1 would
      // mean that another step was due.
      EXPECT_GE(alpha, 0.0);
      EXPECT_LT(alpha, 1.0);
    }
  }
}

// Each frame brings half a step. The first leaves 0.5 over with no step run, the second completes
// a step and leaves 0, and so on: six frames, three steps.
TEST_F(HostTest, AtTwiceTheStepsRateEveryOtherPictureIsHalfwayBetweenTwoSteps) {
  ScriptedHost host(engine, {}, journal);
  host.frameSeconds = {0.5 * static_cast<double>(engine.GetTime().FixedStep())};
  host.Run(6);
  EXPECT_EQ(host.StepCount(), 3u);
  ASSERT_EQ(host.alphas.size(), 6u);
  for (std::size_t i = 0; i < host.alphas.size(); ++i) EXPECT_NEAR(host.alphas[i], i % 2 == 0 ? 0.5 : 0.0, 1e-6) << i;
}

// A slow frame runs at most maxFixedStepsPerFrame steps and drops the rest, and the frames after
// it run no more than their own time asks: the game falls behind, it does not spiral.
TEST_F(HostTest, ASlowFrameDoesNotSpiralIntoEverMoreSteps) {
  // The physics, stepped once per step of the game, at the fixed step.
  struct Physics : engine::FixedStepSystem {
    // However long the frame was, every call must get the same fixed step, compared exactly.
    void FixedStep(float deltaTime) override {
      ++steps;
      EXPECT_EQ(deltaTime, 1.0f / 60.0f);
    }
    std::uint64_t steps = 0;
  } physics;
  engine.AddFixedStepSystem(&physics);
  ScriptedHost host(engine, {}, journal);
  const int cap = engine.Settings().maxFixedStepsPerFrame;
  const auto step = static_cast<double>(engine.GetTime().FixedStep());
  // In steps: a stall of 60, two normal frames, a stall of 300 and one more normal frame. The
  // frame after each stall shows whether any backlog was carried over.
  host.frameSeconds = {60.0 * step, step, step, 300.0 * step, step};
  std::vector<std::uint64_t> stepsPerFrame;
  for (int frame = 0; frame < 5; ++frame) {
    const std::uint64_t before = host.StepCount();
    host.RunFrame();
    stepsPerFrame.push_back(host.StepCount() - before);
  }
  EXPECT_THAT(stepsPerFrame, ElementsAre(cap, 1, 1, cap, 1));
  EXPECT_EQ(physics.steps, host.StepCount()) << "one physics step per step of the game";
  // Each stall runs the cap and drops the rest: 60 - cap and 300 - cap steps. Game time therefore
  // holds only what ran, twice the cap plus the three normal steps.
  EXPECT_NEAR(host.Clock().DroppedSeconds(), (60.0 - cap + 300.0 - cap) * step, 1e-9);
  EXPECT_NEAR(engine.GetTime().GameSeconds(), (2.0 * cap + 3.0) * step, 1e-9);
}

// Time builds up as 0.4, 0.8 and 1.2 steps, so the first step comes in the third frame. The key
// pumped in the first must wait for it, and it arrives while the engine's frame count is still 0,
// before the step is taken.
TEST_F(HostTest, KeysPumpedInAFrameWithoutStepsLandBeforeTheNextStep) {
  std::vector<std::string> seen;
  HostHooks hooks;
  hooks.onKey = [&](std::string_view key) { seen.push_back(std::string(key) + " at " + std::to_string(engine.GetTime().FrameCount())); };
  ScriptedHost host(engine, hooks, journal);
  host.frameSeconds = {0.4 * static_cast<double>(engine.GetTime().FixedStep())};
  host.nextEvents = [](ScriptedHost& self) { self.Key("S"); };
  host.Run(2);
  EXPECT_TRUE(seen.empty()) << "no step yet";
  host.Run(1);
  EXPECT_THAT(seen, ElementsAre("S at 0"));
  EXPECT_EQ(host.StepCount(), 1u);
}

// At three steps a frame the limit of 7 falls inside the third frame, which runs just one step, 3
// + 3 + 1. Stopping ends the run after that frame; holding lets all ten frames go by with the
// steps stuck at 7.
TEST_F(HostTest, AStepLimitEndsTheRunOnItsStepOrHoldsThePictureThere) {
  ScriptedHost host(engine, {}, journal);
  host.frameSeconds = {3.0 * static_cast<double>(engine.GetTime().FixedStep())};
  host.StopAfterSteps(7);
  EXPECT_EQ(host.Run(100), 3u);
  EXPECT_EQ(host.StepCount(), 7u);

  engine::Engine other{Settings()};
  ScriptedHost holding(other, {}, journal);
  holding.frameSeconds = {3.0 * static_cast<double>(other.GetTime().FixedStep())};
  holding.HoldAfterSteps(7);
  EXPECT_EQ(holding.Run(10), 10u) << "frames go on";
  EXPECT_EQ(holding.StepCount(), 7u);
}

// 10.13 is 40.52 quarters, which rounds to 41, or 10.25. 20.6 is 82.4 quarters, which rounds to
// 82, or 20.5. The press is read from the touch queue, as no frame has run to deliver it.
TEST_F(HostTest, PressesAreRoundedToAQuarterOfAPixel) {
  ScriptedHost host(engine, {}, journal);
  host.PressAt({10.13f, 20.6f});
  const std::vector<input::Finger> queued = engine.Touch().TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].screenPosition, glm::vec2(10.25f, 20.5f));
}

// The request arrives while events are pumped, so that frame returns false without a tick. The
// preference set after the first frame must reach the disk on the way out, as no later frame will
// write it.
TEST_F(HostTest, AStopRequestEndsTheLoopAndWritesThePreferences) {
  ScriptedHost host(engine, {}, journal);
  host.Run(1);
  engine.Prefs().SetInt("Unsaved", 3);  // written at a frame's end, or when the host stops
  host.nextEvents = [](ScriptedHost& self) { self.RequestStop(); };
  EXPECT_FALSE(host.RunFrame());
  EXPECT_EQ(engine.GetTime().FrameCount(), 1u) << "no tick after the request";
  EXPECT_TRUE(PrefsWritten());
  EXPECT_FALSE(engine.Prefs().Dirty());
  EXPECT_FALSE(host.RunFrame()) << "a stopped host stays stopped";
  // Without a count Run goes on until a stop. Here it returns at once, with no frames run.
  EXPECT_EQ(host.Run(), 0u);
}

// Going to the background writes the preferences before calling the hook, so a program that is
// ended there loses nothing. The hook runs once per move, not once per paused frame.
TEST_F(HostTest, InTheBackgroundTheGameStandsStillWithItsPreferencesWritten) {
  int backgrounds = 0;
  HostHooks hooks;
  hooks.onBackground = [&] {
    ++backgrounds;
    EXPECT_TRUE(PrefsWritten()) << "the preferences first";
  };
  ScriptedHost host(engine, hooks, journal);
  host.Run(1);
  engine.Prefs().SetInt("Unsaved", 4);
  host.nextEvents = [](ScriptedHost& self) { self.GoToBackground(); };
  // A paused frame still returns true: the loop goes on, waiting for events, and only the game
  // stands still.
  EXPECT_TRUE(host.RunFrame());
  EXPECT_TRUE(host.RunFrame());
  EXPECT_TRUE(host.Paused());
  EXPECT_EQ(backgrounds, 1);
  EXPECT_EQ(engine.GetTime().FrameCount(), 1u);
  EXPECT_TRUE(PrefsWritten());
  // The frame that brings the move to the background already waits, and so does the one after it.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "waits"), 2);

  // Events are pumped even while paused, which is how the return is noticed. The game ticks again
  // in that same frame.
  host.nextEvents = [](ScriptedHost& self) { self.ComeBack(); };
  EXPECT_TRUE(host.RunFrame());
  EXPECT_EQ(engine.GetTime().FrameCount(), 2u);
}

TEST_F(HostTest, KeysAndPressesReachTheProgramAndTheEngine) {
  std::vector<std::string> keys;
  HostHooks hooks;
  hooks.onKey = [&](std::string_view key) { keys.emplace_back(key); };
  ScriptedHost host(engine, hooks, journal);
  std::vector<glm::vec2> fingers;
  // Subscribes straight to the engine's touch input, so the press is seen where the game would see
  // it, while the key goes through the host's hook.
  engine.Touch().onFingerDown.Add(engine::HandlerKey{this},
                                  [&](const input::Finger& finger) { fingers.push_back(finger.screenPosition); });
  host.nextEvents = [](ScriptedHost& self) {
    self.Key("Space");
    self.PressAt({10.0f, 20.0f});
  };
  // One frame is enough for both: events are pumped first, and its step then delivers them.
  host.RunFrame();
  EXPECT_THAT(keys, ElementsAre("Space"));
  EXPECT_THAT(fingers, ElementsAre(glm::vec2(10.0f, 20.0f)));
}

TEST_F(HostTest, TheHeadlessHostStepsByTheEnginesStepAndDrainsTheSound) {
  engine::EngineSettings settings = Settings();
  // A quarter of a second is exact in binary, so eight steps add up to precisely 2 s.
  settings.fixedStep = 0.25f;
  engine::Engine quarters{settings};
  // A one-second clip ends after a second of steps, as it would on a speaker.
  audio::Mixer& mixer = quarters.Mixer();
  auto clip = std::make_shared<audio::AudioClip>();
  clip->sampleRate = mixer.SampleRate();
  // As many samples as the mixer plays in one second, so the clip lasts 1 s: still active after
  // three steps, at 0.75 s, and finished by the eighth.
  clip->samples.assign(static_cast<std::size_t>(mixer.SampleRate()), 0.1f);
  mixer.PlayOneShot(mixer.CreateSource(), clip, 1.0f);
  HeadlessHost host(quarters);
  EXPECT_EQ(host.Run(3), 3u);
  EXPECT_EQ(mixer.ActiveVoices(), 1) << "still playing after 0.75 s";
  EXPECT_EQ(host.Run(5), 5u);
  EXPECT_DOUBLE_EQ(quarters.GetTime().RealTime(), 2.0);
  EXPECT_EQ(host.Ticks().Count(), 8u);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

// 600 steps of 1/60 s are 10 s, so about 1440 frames are expected at 144 Hz and 500 at 50 Hz. Two
// frames of slack cover the ends, and jitter adds its share: at 50 Hz, 500 * 0.01 = 5 more.
TEST_F(HostTest, AHeadlessHostStandingInForAScreenTakesItsFramesAndTheSameSteps) {
  for (const HeadlessDisplay display : {HeadlessDisplay{.rate = 144.0}, HeadlessDisplay{.rate = 50.0, .jitter = 0.01}}) {
    SCOPED_TRACE(display.rate);
    engine::Engine own{Settings()};
    HeadlessHost host(own, {}, display);
    host.StopAfterSteps(600);
    const std::uint64_t frames = host.Run();
    EXPECT_EQ(host.StepCount(), 600u);
    EXPECT_NEAR(static_cast<double>(frames), 10.0 * display.rate, 2.0 + 10.0 * display.rate * display.jitter);
  }
}

}  // namespace
}  // namespace host
