#pragma once
// Haptics: preset impact patterns and a global on/off switch that silences every preset. The
// device side is a backend with its motor's profile; every preset played goes through the
// motor's timeline (haptics/motor.h), which merges pulses the motor could not tell apart. Without
// a backend the presets are counted and timed on a rumble motor's profile, as a desktop with a
// pad would play them.
#include <array>
#include <cstdint>
#include <memory>

#include "haptics/motor.h"
#include "haptics/preset.h"
#include "haptics/pulse.h"

namespace haptics {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const MotorProfile& Profile() const = 0;
  virtual void Play(const Pulse& pulse) = 0;
};

class Haptics {
 public:
  Haptics() : motor_(std::make_unique<Motor>()) {}

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  // The backend's motor replaces the last one's timeline (a null backend: the rumble profile).
  void SetBackend(Backend* backend);
  // The engine's real time, set every frame: the motor's clock.
  void SetNow(double realSeconds) { now_ = realSeconds; }
  // While held (a play fast-forwarded behind the scenes) nothing is played or counted.
  void SetHeld(bool held) { held_ = held; }
  bool Held() const { return held_; }

  void Play(Preset preset);
  std::uint64_t PlayedCount(Preset preset) const { return played_[static_cast<std::size_t>(preset)]; }
  const Motor& GetMotor() const { return *motor_; }

 private:
  bool enabled_ = true;
  bool held_ = false;
  double now_ = 0.0;
  Backend* backend_ = nullptr;
  std::unique_ptr<Motor> motor_;
  std::array<std::uint64_t, kPresetCount> played_{};
};

}  // namespace haptics
