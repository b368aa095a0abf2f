#include "haptics/motor.h"

#include <algorithm>

namespace haptics {

std::optional<Pulse> Motor::Request(Preset preset, double nowSeconds) {
  const Pulse pulse = profile_.Of(preset);
  const double length = pulse.milliseconds / 1000.0;
  const double separation = profile_.separationMilliseconds / 1000.0;
  const bool heavy = preset == Preset::HeavyImpact;
  if (nowSeconds < pulseEnd_ + separation) {
    if (!heavy || pulseIsHeavy_) {
      ++merged_;
      return std::nullopt;
    }
    // A tear over a ball's tick: the motor switches to the thump; the tick's rest never plays.
    onSeconds_ -= std::max(0.0, pulseEnd_ - nowSeconds);
  }
  pulseStart_ = nowSeconds;
  pulseEnd_ = nowSeconds + length;
  pulseIsHeavy_ = heavy;
  onSeconds_ += length;
  return pulse;
}

}  // namespace haptics
