#pragma once
// The JSON report written at the end of a run (--report FILE).
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "host/headless/headless_host.h"

namespace program {

nlohmann::json BaseReport(const host::TickStats& stats, const engine::LogCounts& log, std::uint64_t stateHash);
// Writes the report; false (with a log line) when the file cannot be written.
bool WriteReport(const std::filesystem::path& path, const nlohmann::json& report);

}  // namespace program
