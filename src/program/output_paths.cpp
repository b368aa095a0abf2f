/*
 * Decides whether the events file may go where it was asked, comparing paths in resolved form so
 * that two spellings of one file count as the same.
 */
#include "program/output_paths.h"

#include "engine/whole_file.h"

namespace program {
namespace {

// weakly_canonical also takes a path whose last parts do not exist yet; on an error it answers an
// empty path, and the path as given is compared instead.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  return resolved.empty() ? path : resolved;
}

}  // namespace

std::string CheckEventsPath(const std::filesystem::path& events, const std::filesystem::path& report,
                            const std::filesystem::path& dataDir) {
  if (std::string problem = engine::CheckWholeFilePath(events); !problem.empty()) return problem;
  const std::filesystem::path target = Resolved(events);
  if (!report.empty() && Resolved(report) == target) return "is also the --report file";
  for (const char* own : {"prefs.json", "prefs.json.bak", "ropefall.log", "ropefall.log.1", "analytics.jsonl",
                          "analytics.jsonl.1", "social.jsonl", "social.jsonl.1"})
    if (Resolved(dataDir / own) == target) return "is one of the game's own files";
  return {};
}

}  // namespace program
