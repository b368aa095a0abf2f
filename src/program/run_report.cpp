/*
 * Builds the JSON figures every run reports and writes a report to disk as indented text.
 */
#include "program/run_report.h"

#include "files/whole_file.h"

namespace program {

nlohmann::json BaseReport(std::uint64_t frames, std::uint64_t steps, double simulatedSeconds, const host::TickTimes& ticks,
                          const engine::LogCounts& log, std::uint64_t stateHash) {
  // The 64-bit hash goes out as text: JSON readers that hold numbers as doubles keep whole numbers
  // exact only up to 2^53.
  return {
      {"frames", frames},
      {"steps", steps},
      {"simulatedSeconds", simulatedSeconds},
      {"tickMs", {{"p50", ticks.PercentileMs(0.5)}, {"p99", ticks.PercentileMs(0.99)}, {"max", ticks.MaxMs()}}},
      {"logWarnings", log.warnings},
      {"logErrors", log.errors},
      {"stateHash", std::to_string(stateHash)},
  };
}

std::string WriteReport(const std::filesystem::path& path, const nlohmann::json& report) {
  return files::WriteWholeFile(path, report.dump(2) + "\n");
}

}  // namespace program
