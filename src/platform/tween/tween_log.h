#pragma once
// Where the tween scheduler reports a completion that failed: the "tween" log channel, which the
// engine routes into its log.
#include "diagnostics/log_channel.h"

namespace tween {

diagnostics::LogChannel& LogChannel();

}  // namespace tween
