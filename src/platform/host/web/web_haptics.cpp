/*
 * Opens only where the browser offers vibration, and turns each pulse into one call.
 */
#include "host/web/web_haptics.h"

#include "engine/log.h"
#include "host/web/web_bridge.h"

namespace host {

std::unique_ptr<WebHaptics> WebHaptics::Open() {
  if (ropefall_can_vibrate() == 0) {
    engine::Log::Info("no vibration in this browser: haptic presets are counted only");
    return nullptr;
  }
  return std::make_unique<WebHaptics>();
}

const haptics::MotorProfile& WebHaptics::Profile() const { return haptics::kVibrationCall; }

// The call takes whole milliseconds and no strength, so only the pulse's length is passed on.
void WebHaptics::Play(const haptics::Pulse& pulse) { ropefall_vibrate(static_cast<int>(pulse.milliseconds)); }

}  // namespace host
