#pragma once
// Where the renderer reports problems (a missing font, a shader that fails to build): the "gfx"
// log channel, which the engine routes into its log.
#include "diagnostics/log_channel.h"

namespace gfx {

diagnostics::LogChannel& LogChannel();

}  // namespace gfx
