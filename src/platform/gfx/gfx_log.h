#pragma once
// Where the renderer reports problems (a missing font, a shader that fails to build). Standard
// error until a host routes the lines into its own log.
#include <functional>
#include <string_view>

namespace gfx {

enum class LogSeverity { Info, Warning, Error };

using LogSink = std::function<void(LogSeverity, std::string_view)>;

// An empty sink restores standard error.
void SetLogSink(LogSink sink);
void LogMessage(LogSeverity severity, std::string_view message);

}  // namespace gfx
