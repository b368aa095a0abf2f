// The motor's timeline: which requests become pulses, and how long the motor runs.
#include <vector>

#include <gtest/gtest.h>

#include "haptics/haptics.h"

namespace {

using haptics::Preset;

// One call to the motor and whether it should give a pulse. A case lists its requests in time
// order.
struct Request {
  double at;  // seconds
  Preset preset;
  bool plays;
};

struct Case {
  const char* name;
  std::vector<Request> requests;
  double onMilliseconds;  // on kRumbleMotor: soft 8 ms, heavy 60 ms, separation 80 ms
};

// The gap is measured from the end of the last pulse. A tick at 62 ms comes 54 ms after the first
// one's end at 8 ms, so it merges; at 88.1 ms the gap is 80.1 ms and it plays. A heavy request
// does not wait after a soft one: at 5 ms it cuts the tick short, giving 5 + 60 ms. After another
// heavy one it obeys the same separation.
TEST(MotorTest, MergesWhatComesCloserThanTheMotorCanSeparate) {
  const Preset soft = Preset::SoftImpact, heavy = Preset::HeavyImpact;
  const Case cases[] = {
      {"the idle stream's ticks, 0.25 s apart, all play", {{0, soft, true}, {0.25, soft, true}, {0.5, soft, true}}, 24},
      {"a tick 50 ms after one ends merges into it", {{0, soft, true}, {0.062, soft, false}, {0.2, soft, true}}, 16},
      {"a tick just past the separation plays", {{0, soft, true}, {0.0881, soft, true}}, 16},
      {"a tear over a tick restarts the motor as a thump", {{0, soft, true}, {0.005, heavy, true}}, 5 + 60},
      {"a tear long after a tick adds the whole thump", {{0, soft, true}, {0.05, heavy, true}}, 8 + 60},
      {"ticks during a thump merge into it", {{0, heavy, true}, {0.05, soft, false}, {0.12, soft, false}}, 60},
      {"two tears close together are one thump", {{0, heavy, true}, {0.1, heavy, false}, {0.3, heavy, true}}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh motor for each case, since it remembers its last pulse and adds up its running time.
    haptics::Motor motor;
    for (const Request& request : c.requests) {
      const std::optional<haptics::Pulse> pulse = motor.Request(request.preset, request.at);
      EXPECT_EQ(pulse.has_value(), request.plays) << "at " << request.at;
      if (pulse) {
        EXPECT_EQ(pulse->milliseconds, haptics::kRumbleMotor.Of(request.preset).milliseconds);
      }
    }
    EXPECT_NEAR(motor.OnSeconds() * 1000.0, c.onMilliseconds, 1e-6);
  }
}

// A backend that keeps what it was told to play.
class KeptPulses : public haptics::Backend {
 public:
  const haptics::MotorProfile& Profile() const override { return haptics::kVibrationCall; }
  void Play(const haptics::Pulse& pulse) override { played.push_back(pulse); }
  std::vector<haptics::Pulse> played;
};

// Of ten ticks 20 ms apart, only those at 0 and 0.1 s reach the device, with lengths from its own
// profile and not kRumbleMotor's.
TEST(MotorTest, TheBackendPlaysItsOwnProfileAndOnlyTheMotorsPulses) {
  haptics::Haptics haptics;
  KeptPulses device;
  haptics.SetBackend(&device);
  for (int i = 0; i < 10; ++i) {
    haptics.SetNow(i * 0.02);  // fifty a second: far too close for a motor
    haptics.Play(Preset::SoftImpact);
  }
  haptics.SetNow(1.0);
  haptics.Play(Preset::HeavyImpact);
  ASSERT_EQ(device.played.size(), 3u);  // at 0, 0.1 s and the tear
  EXPECT_EQ(device.played[0].milliseconds, haptics::kVibrationCall.soft.milliseconds);
  EXPECT_EQ(device.played[2].milliseconds, haptics::kVibrationCall.heavy.milliseconds);
  EXPECT_EQ(haptics.PlayedCount(Preset::SoftImpact), 10u);  // the game asked for ten
  // While held, a request is neither played nor counted, so the heavy count stays at 1.
  haptics.SetHeld(true);
  haptics.Play(Preset::HeavyImpact);
  EXPECT_EQ(device.played.size(), 3u);
  EXPECT_EQ(haptics.PlayedCount(Preset::HeavyImpact), 1u);
}

}  // namespace
