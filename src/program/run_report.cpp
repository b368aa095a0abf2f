#include "program/run_report.h"

#include <fstream>

namespace program {

nlohmann::json BaseReport(const host::TickStats& stats, const engine::LogCounts& log, std::uint64_t stateHash) {
  return {
      {"frames", stats.frames},
      {"simulatedSeconds", stats.simulatedSeconds},
      {"tickMs", {{"p50", stats.PercentileMs(0.5)}, {"p99", stats.PercentileMs(0.99)}, {"max", stats.MaxMs()}}},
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
