#pragma once
// The haptic presets on SDL's haptic rumble: the first device that can rumble plays the rumble
// profile's pulses (haptics/pulse.h), a weak short tick or a strong longer one. A desktop without one is normal: the log says so once and the
// presets are only counted by haptics::Haptics.
#include <memory>

#include "haptics/haptics.h"

struct _SDL_Haptic;

namespace host {

class SdlHaptics : public haptics::Backend {
 public:
  // Empty (after one log line) when SDL finds no device that can rumble.
  static std::unique_ptr<SdlHaptics> Open();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  const haptics::MotorProfile& Profile() const override;
  void Play(const haptics::Pulse& pulse) override;

 private:
  explicit SdlHaptics(_SDL_Haptic* device) : device_(device) {}
  _SDL_Haptic* device_;
};

}  // namespace host
