#pragma once
// The haptic presets on SDL's haptic rumble: the first device that can rumble plays a short
// soft or a longer heavy pulse. A desktop without one is normal: the log says so once and the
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

  void Play(haptics::Preset preset) override;

 private:
  explicit SdlHaptics(_SDL_Haptic* device) : device_(device) {}
  _SDL_Haptic* device_;
};

}  // namespace host
