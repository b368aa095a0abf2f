#pragma once
// Where the rope solver reports bad input (a clamped setting, an element or attachment it skips,
// a non-finite state it reset): the "rope" log channel, which the engine routes into its log.
#include "diagnostics/log_channel.h"

namespace rope {

diagnostics::LogChannel& LogChannel();

}  // namespace rope
