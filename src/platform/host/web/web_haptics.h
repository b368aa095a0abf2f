#pragma once
// The haptic presets on the browser's vibration call (phones; a desktop browser may have the call
// and no motor). Without the call the log says so once and the presets are only counted by
// haptics::Haptics.
#include <memory>

#include "haptics/haptics.h"

namespace host {

class WebHaptics : public haptics::Backend {
 public:
  // Empty (after one log line) when the browser has no vibration call.
  static std::unique_ptr<WebHaptics> Open();

  void Play(haptics::Preset preset) override;
};

}  // namespace host
