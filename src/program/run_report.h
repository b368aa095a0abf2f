#pragma once
// The JSON report written at the end of a run (--report FILE).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "host/tick_times.h"

namespace program {

// The figures every run has: its frames (drawn, or stood in for), its steps and simulated time,
// the CPU time of its steps, the log's warning and error counts and the fingerprint of the scene.
nlohmann::json BaseReport(std::uint64_t frames, std::uint64_t steps, double simulatedSeconds, const host::TickTimes& ticks,
                          const engine::LogCounts& log, std::uint64_t stateHash);
// Writes the report whole (files/whole_file.h); empty, else why it could not be written.
std::string WriteReport(const std::filesystem::path& path, const nlohmann::json& report);

}  // namespace program
