#include "program/run_report.h"

#include <fstream>

namespace program {

nlohmann::json BaseReport(std::uint64_t frames, double simulatedSeconds, const host::TickTimes& ticks,
                          const engine::LogCounts& log, std::uint64_t stateHash) {
  return {
      {"frames", frames},
      {"simulatedSeconds", simulatedSeconds},
      {"tickMs", {{"p50", ticks.PercentileMs(0.5)}, {"p99", ticks.PercentileMs(0.99)}, {"max", ticks.MaxMs()}}},
      {"logWarnings", log.warnings},
      {"logErrors", log.errors},
      {"stateHash", std::to_string(stateHash)},
  };
}

bool WriteReport(const std::filesystem::path& path, const nlohmann::json& report) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::trunc);
  out << report.dump(2) << '\n';
  if (!out) {
    engine::Log::Error("cannot write the report " + path.string());
    return false;
  }
  return true;
}

}  // namespace program
