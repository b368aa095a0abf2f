#pragma once
// Where the simulation reports bad input (a clamped setting, a non-finite state it reset): the
// "physics" log channel, which the engine routes into its log.
#include "diagnostics/log_channel.h"

namespace physics {

diagnostics::LogChannel& LogChannel();

}  // namespace physics
