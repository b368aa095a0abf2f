/*
 * Plays haptic presets as browser vibrations, and exists only where the browser offers them.
 */
#include "host/web/web_haptics.h"

#include "engine/log.h"
#include "haptics/pulse.h"
#include "host/web/web_bridge.h"

namespace host {

std::unique_ptr<WebHaptics> WebHaptics::Open() {
  if (ropefall_can_vibrate() == 0) {
    engine::Log::Info("no vibration in this browser: haptic presets are counted only");
    return nullptr;
  }
  return std::make_unique<WebHaptics>();
}

void WebHaptics::Play(haptics::Preset preset) {
  // Only the duration is passed on; the vibration call takes no strength.
  ropefall_vibrate(static_cast<int>(haptics::PulseOf(preset).milliseconds));
}

}  // namespace host
