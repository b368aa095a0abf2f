#pragma once
// Where the simulation reports bad input (a clamped setting, a non-finite state it reset): the
// "physics" log channel, which the engine routes into its log.
#include <functional>
#include <string_view>

#include "diagnostics/log_channel.h"

namespace physics {

diagnostics::LogChannel& LogChannel();

inline void Warn(std::string_view message) { LogChannel().Write(diagnostics::LogSeverity::Warning, message); }

// Takes the channel's lines (tests); an empty sink hands them back to the shared route.
inline void SetWarningSink(std::function<void(std::string_view)> sink) {
  if (!sink) return LogChannel().SetSink({});
  LogChannel().SetSink([sink = std::move(sink)](diagnostics::LogSeverity, std::string_view line) { sink(line); });
}

}  // namespace physics
