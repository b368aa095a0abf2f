#pragma once
// Where the audio code reports bad input (an unknown source, an empty clip). The sink may be called
// from the audio thread.
#include <string_view>
#include <utility>

#include "diagnostics/log_channel.h"

namespace audio {

using diagnostics::LogSeverity;
using diagnostics::LogSink;

diagnostics::LogChannel& LogChannel();

// An empty sink restores standard error.
inline void SetLogSink(LogSink sink) { LogChannel().SetSink(std::move(sink)); }
inline void LogMessage(LogSeverity severity, std::string_view message) { LogChannel().Write(severity, message); }

}  // namespace audio
