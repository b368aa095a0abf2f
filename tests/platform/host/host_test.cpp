// The frame every host shares, through a host whose platform events a test scripts.
#include "host/host.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "host/headless/headless_host.h"
#include "support/temp_folder.h"

namespace host {
namespace {

using ::testing::ElementsAre;

// A host whose "platform" is a list of what happens before each frame.
class ScriptedHost : public Host {
 public:
  // The journal is held by reference and has to outlive the host; the fixture owns it, while each
  // host is local to a test.
  ScriptedHost(engine::Engine& engine, HostHooks hooks, std::vector<std::string>& journal)
      : Host(engine, std::move(hooks)), journal_(journal) {}

  // What happens before the next frame, for that frame only. The using lines below make the base
  // class's functions callable from such a script.
  std::function<void(ScriptedHost&)> nextEvents;
  using Host::ComeBack;
  using Host::GoToBackground;
  using Host::Key;

 protected:
  void PumpEvents() override {
    journal_.push_back("events");
    // The slot is emptied before the call, so a script runs once and may itself set the one for
    // the following frame.
    if (auto events = std::exchange(nextEvents, nullptr)) events(*this);
  }
  // Only notes the wait instead of blocking, so a paused frame returns at once.
  void WaitWhilePaused() override { journal_.push_back("waits"); }
  double FrameSeconds() override { return 1.0 / 60.0; }
  void Render() override { journal_.push_back("render"); }
  void Present() override { journal_.push_back("present"); }
  // Writes "sound 1" for a positive duration and "sound 0" otherwise, which keeps the journal free
  // of exact times.
  void AdvanceSound(double seconds) override { journal_.push_back("sound " + std::to_string(seconds > 0.0)); }

 private:
  std::vector<std::string>& journal_;
};

class HostTest : public ::testing::Test {
 protected:
  engine::EngineSettings Settings() {
    engine::EngineSettings settings;
    settings.dataFolder = data.Path();
    return settings;
  }
  bool PrefsWritten() { return std::filesystem::exists(data.Path() / engine::PreferenceStore::kFileName); }

  test_support::TempFolder data;
  // Members are initialised in the order of declaration, and Settings() reads data, so the folder
  // must stay above the engine. Destruction runs the other way round, so the engine goes while the
  // folder object still exists.
  engine::Engine engine{Settings()};
  std::vector<std::string> journal;
};

TEST_F(HostTest, AFrameTakesEventsTicksRendersPresentsAndSoundsInThatOrder) {
  HostHooks hooks;
  hooks.beforeTick = [&](std::uint64_t frame) { journal.push_back("before " + std::to_string(frame)); };
  hooks.afterFrame = [&](std::uint64_t frame) { journal.push_back("after " + std::to_string(frame)); };
  ScriptedHost host(engine, hooks, journal);
  EXPECT_EQ(host.Run(2), 2u);
  // Both hooks get the same number for a frame, counted from 0. The tick leaves no entry of its
  // own; the frame count below shows that it ran.
  EXPECT_THAT(journal, ElementsAre("events", "before 0", "render", "present", "sound 1", "after 0",  //
                                   "events", "before 1", "render", "present", "sound 1", "after 1"));
  EXPECT_EQ(engine.GetTime().FrameCount(), 2u);
  EXPECT_EQ(host.Ticks().Count(), 2u);
}

TEST_F(HostTest, AStopRequestEndsTheLoopAndWritesThePreferences) {
  ScriptedHost host(engine, {}, journal);
  host.Run(1);
  // Set after a frame has ended, so only the stop itself can write it here.
  engine.Prefs().SetInt("Unsaved", 3);  // written at a frame's end, or when the host stops
  // The request arrives while events are taken, and the same frame must notice it before ticking:
  // the frame count stays at 1.
  host.nextEvents = [](ScriptedHost& self) { self.RequestStop(); };
  EXPECT_FALSE(host.RunFrame());
  EXPECT_EQ(engine.GetTime().FrameCount(), 1u) << "no tick after the request";
  EXPECT_TRUE(PrefsWritten());
  EXPECT_FALSE(engine.Prefs().Dirty());
  EXPECT_FALSE(host.RunFrame()) << "a stopped host stays stopped";
  // Run without a count returns at once on a stopped host, having run no frames.
  EXPECT_EQ(host.Run(), 0u);
}

TEST_F(HostTest, InTheBackgroundTheGameStandsStillWithItsPreferencesWritten) {
  ScriptedHost host(engine, {}, journal);
  host.Run(1);
  engine.Prefs().SetInt("Unsaved", 4);
  host.nextEvents = [](ScriptedHost& self) { self.GoToBackground(); };
  // A paused frame still returns true, because false would mean that the host has stopped. The
  // frame that takes the event already waits, so two frames leave two waits.
  EXPECT_TRUE(host.RunFrame());
  EXPECT_TRUE(host.RunFrame());
  EXPECT_TRUE(host.Paused());
  EXPECT_EQ(engine.GetTime().FrameCount(), 1u);
  EXPECT_TRUE(PrefsWritten());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "waits"), 2);

  // Coming back takes effect within the same frame, which ticks and brings the count from 1 to 2.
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
  engine.Touch().onFingerDown.Add(engine::HandlerKey{this},
                                  [&](const input::Finger& finger) { fingers.push_back(finger.screenPosition); });
  // One frame carries both kinds of input: the key goes to the program's hook, the press to the
  // engine's touch handlers as a finger at the same screen position.
  host.nextEvents = [](ScriptedHost& self) {
    self.Key("Space");
    self.PressAt({10.0f, 20.0f});
  };
  host.RunFrame();
  EXPECT_THAT(keys, ElementsAre("Space"));
  EXPECT_THAT(fingers, ElementsAre(glm::vec2(10.0f, 20.0f)));
}

TEST_F(HostTest, TheHeadlessHostStepsByItsFixedStepAndDrainsTheSound) {
  // A one-second clip ends after a second of frames, as it would on a speaker.
  audio::Mixer& mixer = engine.Mixer();
  auto clip = std::make_shared<audio::AudioClip>();
  clip->sampleRate = mixer.SampleRate();
  // As many samples as the mixer plays in a second, so the clip lasts exactly one second.
  clip->samples.assign(static_cast<std::size_t>(mixer.SampleRate()), 0.1f);
  mixer.PlayOneShot(mixer.CreateSource(), clip, 1.0f);
  HeadlessHost host(engine, 0.25);
  // Three steps of 0.25 s reach 0.75 s, short of the clip's end; five more reach 2 s, well past
  // it. The step is exact in binary, so the sum has no rounding error.
  EXPECT_EQ(host.Run(3), 3u);
  EXPECT_EQ(mixer.ActiveVoices(), 1) << "still playing after 0.75 s";
  EXPECT_EQ(host.Run(5), 5u);
  EXPECT_DOUBLE_EQ(engine.GetTime().RealTime(), 2.0);
  EXPECT_EQ(host.Ticks().Count(), 8u);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

}  // namespace
}  // namespace host
