#pragma once
// The haptic presets on the browser's vibration call (phones; a desktop browser may have the call
// and no motor): lengths only, the vibration call's profile (haptics/pulse.h). Without the call the log says so once and the presets are only counted by
// haptics::Haptics.
#include <memory>

#include "haptics/haptics.h"

namespace host {

class WebHaptics : public haptics::Backend {
 public:
  // Empty (after one log line) when the browser has no vibration call.
  static std::unique_ptr<WebHaptics> Open();

  const haptics::MotorProfile& Profile() const override;
  void Play(const haptics::Pulse& pulse) override;
};

}  // namespace host
