/*
 * Gates each preset, counts it, then lets the motor's timeline decide whether the backend gets a
 * pulse.
 */
#include "haptics/haptics.h"

namespace haptics {

void Haptics::SetBackend(Backend* backend) {
  backend_ = backend;
  motor_ = std::make_unique<Motor>(backend ? backend->Profile() : kRumbleMotor);
}

void Haptics::Play(Preset preset) {
  if (!enabled_ || held_) return;
  // Merged requests count too.
  ++played_[static_cast<std::size_t>(preset)];
  const std::optional<Pulse> pulse = motor_->Request(preset, now_);
  if (pulse && backend_) backend_->Play(*pulse);
}

}  // namespace haptics
