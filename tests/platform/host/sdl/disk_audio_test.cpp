// The game's sound through SDL's audio device, with SDL's disk driver standing in for a sound
// card: it writes every sample the device plays to a file. A ball drop is heard; a game muted in
// its settings writes silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "gameplay/ball_spawner.h"
#include "host_fixture.h"
#include "ui/ui_settings.h"

namespace host_testing {
namespace {

constexpr int kMaxFramesToFirstBall = 120;  // the first ball drops half a second in
// Milliseconds the disk driver waits between buffers: faster than real time.
constexpr const char* kDiskDelayMs = "2";
constexpr float kAudible = 0.01f;

class DiskAudioTest : public GameHostTest {
 protected:
  GameSettings Settings() override {
    GameSettings settings;
    settings.audio = true;
    return settings;
  }
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", data.File("device.raw").c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", kDiskDelayMs, 1);
    GameHostTest::SetUp();
    if (IsSkipped()) return;
    if (!host->AudioPlaying()) GTEST_SKIP() << "SDL's disk audio driver did not open";
    ASSERT_EQ(host->AudioDriver(), "disk");
  }

  // Plays until the first ball has dropped (with its sound), lets the device play it through,
  // closes the device and answers the loudest sample written.
  float LoudestAfterTheFirstDrop() {
    EXPECT_TRUE(FramesUntil([&] { return Balls().LiveBallCount() >= 1; }, kMaxFramesToFirstBall));
    Frames(2);
    // The device's thread pulls at its own pace, however busy the machine: the drop has played
    // through (muted or not, a voice keeps its place in time) once no voice is left.
    while (engine->Mixer().ActiveVoices() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.reset();
    std::ifstream file(data.File("device.raw"), std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof(sample))) samples.push_back(sample);
    EXPECT_GT(samples.size(), 1000u) << "the device wrote next to nothing";
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    return loudest;
  }
};

TEST_F(DiskAudioTest, ABallDropIsHeard) { EXPECT_GT(LoudestAfterTheFirstDrop(), kAudible); }

TEST_F(DiskAudioTest, AGameMutedInItsSettingsIsSilent) {
  Frames(1);  // the settings panel has started
  Shop().OpenSound();
  EXPECT_EQ(LoudestAfterTheFirstDrop(), 0.0f);
}

}  // namespace
}  // namespace host_testing
