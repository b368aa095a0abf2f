#pragma once
// Time stamps of the SDK's event lines: ISO-8601 in UTC with milliseconds,
// e.g. "2024-05-01T12:00:00.250Z".
#include <chrono>
#include <string>

namespace sdk {

std::string UtcTimestamp(std::chrono::system_clock::time_point when);
inline std::string UtcTimestampNow() { return UtcTimestamp(std::chrono::system_clock::now()); }

}  // namespace sdk
