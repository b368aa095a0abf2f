#include "program/run_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/regular_file.h"

namespace program {
namespace {

std::string OpenProblem(int error) {
  return error == EISDIR ? "is a folder, not a file" : std::string("cannot be written: ") + std::strerror(error);
}

}  // namespace

nlohmann::json BaseReport(std::uint64_t frames, std::uint64_t steps, double simulatedSeconds, const host::TickTimes& ticks,
                          const engine::LogCounts& log, std::uint64_t stateHash) {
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

std::string CheckReportPath(const std::filesystem::path& path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  const int fd = engine::OpenForWriting(path, O_APPEND);
  if (fd < 0) return OpenProblem(errno);
  ::close(fd);
  if (!existed) std::filesystem::remove(path, ec);
  return {};
}

std::string WriteReport(const std::filesystem::path& path, const nlohmann::json& report) {
  const std::string text = report.dump(2) + "\n";
  const int fd = engine::OpenForWriting(path, O_TRUNC);
  if (fd < 0) return OpenProblem(errno);
  std::size_t written = 0;
  int error = engine::WriteAll(fd, text, written);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace program
