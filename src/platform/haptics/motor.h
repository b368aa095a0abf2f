#pragma once
// One motor's timeline: which preset requests become pulses, and how long the motor has run.
// A request that comes while the last pulse plays, or within the motor's separation after it,
// is merged into it (a heavy request over a soft pulse restarts the motor as the heavy pulse).
// Time is the engine's real time, so a headless run and a window agree.
#include <cstdint>
#include <optional>

#include "haptics/pulse.h"

namespace haptics {

class Motor {
 public:
  explicit Motor(const MotorProfile& profile = kRumbleMotor) : profile_(profile) {}

  // The pulse to play now for `preset`, or none when it merges into the last one.
  std::optional<Pulse> Request(Preset preset, double nowSeconds);

  const MotorProfile& Profile() const { return profile_; }
  // Seconds the motor has been driven so far.
  double OnSeconds() const { return onSeconds_; }
  std::uint64_t Merged() const { return merged_; }

 private:
  MotorProfile profile_;
  double onSeconds_ = 0.0;
  double pulseStart_ = 0.0;
  double pulseEnd_ = -1e9;
  bool pulseIsHeavy_ = false;
  std::uint64_t merged_ = 0;
};

}  // namespace haptics
