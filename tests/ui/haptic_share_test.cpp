// How much of a minute of play the motor runs: twenty seconds of tapping (the fast stream, a
// tick a ball) and the rest idle, with tears, on each motor profile.
#include <cstdio>

#include <gtest/gtest.h>

#include "haptics/haptics.h"
#include "support/game_test.h"

namespace shop_testing {

using ShopTest = test_support::GameTest;

namespace {

class CountedMotor : public haptics::Backend {
 public:
  explicit CountedMotor(const haptics::MotorProfile& profile) : profile_(profile) {}
  const haptics::MotorProfile& Profile() const override { return profile_; }
  void Play(const haptics::Pulse&) override { ++pulses; }
  int pulses = 0;

 private:
  haptics::MotorProfile profile_;
};

class HapticShareTest : public ShopTest {};

TEST_F(HapticShareTest, TheMotorRunsUnderATenthOfAMinuteOfPlay) {
  for (const haptics::MotorProfile& profile : {haptics::kRumbleMotor, haptics::kVibrationCall}) {
    SCOPED_TRACE(profile.name);
    Launch();
    CountedMotor motor(profile);
    eng().Haptics().SetBackend(&motor);
    // Twenty seconds of fast tapping (the stream at its fastest, short of the ball cap), then idle.
    constexpr int kTapping = 20 * 60, kMinute = 60 * 60;
    for (int frame = 0; frame < kTapping; ++frame) {
      if (frame % 4 == 0) Tap();  // 15 taps a second
      Frames(1);
    }
    const haptics::Haptics& haptics = eng().Haptics();
    const double tappingShare = haptics.GetMotor().OnSeconds() / 20.0;
    const std::uint64_t tapped = haptics.PlayedCount(haptics::Preset::SoftImpact);
    const int tappedPulses = motor.pulses;
    Frames(kMinute - kTapping);
    const double share = haptics.GetMotor().OnSeconds() / 60.0;
    const std::uint64_t asked = haptics.PlayedCount(haptics::Preset::SoftImpact);
    std::printf("%s motor: %.1f %% of the tapping, %.1f %% of the minute, %d pulses for %llu presets\n", profile.name,
                tappingShare * 100.0, share * 100.0, motor.pulses, static_cast<unsigned long long>(asked));
    EXPECT_GT(tapped, 250u) << "the fast stream ran";
    EXPECT_GE(haptics.PlayedCount(haptics::Preset::HeavyImpact), 1u) << "a rope tore";
    // Fifteen balls a second come closer than a motor can separate: about every other tick merges.
    EXPECT_LT(tappedPulses, 0.7 * static_cast<double>(tapped)) << tapped << " presets asked for while tapping";
    EXPECT_LT(share, 0.10) << asked << " presets asked for, " << motor.pulses << " pulses played";
    EXPECT_GT(motor.pulses, 100) << "the motor is not silenced";
    eng().Haptics().SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace shop_testing
