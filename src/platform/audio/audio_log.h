#pragma once
// Where the audio code reports bad input (an unknown source, an empty clip). The audio library
// sits below the engine, so it cannot write the engine's log itself: lines go to standard error
// until the host routes them into the platform log with SetLogSink.
#include <functional>
#include <string_view>

namespace audio {

enum class LogSeverity { Info, Warning, Error };

using LogSink = std::function<void(LogSeverity, std::string_view)>;

// An empty sink restores standard error. The sink may be called from the audio thread.
void SetLogSink(LogSink sink);
void LogMessage(LogSeverity severity, std::string_view message);

}  // namespace audio
