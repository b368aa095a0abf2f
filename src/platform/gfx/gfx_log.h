#pragma once
// Where the renderer reports problems (a missing font, a shader that fails to build).
#include <string_view>
#include <utility>

#include "diagnostics/log_channel.h"

namespace gfx {

using diagnostics::LogSeverity;
using diagnostics::LogSink;

diagnostics::LogChannel& LogChannel();

// An empty sink restores standard error.
inline void SetLogSink(LogSink sink) { LogChannel().SetSink(std::move(sink)); }
inline void LogMessage(LogSeverity severity, std::string_view message) { LogChannel().Write(severity, message); }

}  // namespace gfx
