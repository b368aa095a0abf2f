#pragma once
// What a device's motor can play, and how each preset feels on it. A rumble motor (a game pad,
// SDL) takes a strength and a length; a phone's vibration call only a length, always at full
// strength, so its soft preset is a shorter tick instead of a weaker one.
//
// A small motor needs some time to spin up and to stop: pulses closer together than its
// separation feel like one buzz, so they are played as one (haptics::Motor).
#include "haptics/preset.h"

namespace haptics {

struct Pulse {
  float strength = 0.0f;  // 0..1
  unsigned milliseconds = 0;
};

struct MotorProfile {
  const char* name = "";
  Pulse soft;   // a ball dropped: a tick the player barely feels
  Pulse heavy;  // a rope torn: a thump that is felt
  // Pulses that start less than this after the last one ended merge into it.
  unsigned separationMilliseconds = 0;

  Pulse Of(Preset preset) const { return preset == Preset::HeavyImpact ? heavy : soft; }
};

// A rumble motor: a soft quarter-strength tick, a strong pulse. 80 ms: the slowest common motors
// (eccentric masses) take about 40 ms each to spin up and to stop. A busy play tears a rope
// every second or two: the pulse stays short enough that tears and ticks together keep the motor
// under a tenth of the time (tests/ui/haptic_share_test.cpp).
inline constexpr MotorProfile kRumbleMotor{"rumble", {0.25f, 8}, {0.9f, 60}, 80};
// A phone's vibration call, full strength only: 8 ms is below what most motors turn into a
// buzz (a tick), 50 ms is a felt knock.
inline constexpr MotorProfile kVibrationCall{"vibration", {1.0f, 8}, {1.0f, 50}, 80};

}  // namespace haptics
