/*
 * Picks the file for the session now played, thins out the older ones and writes that file on
 * request. The constructor does the numbering and the removal once; Write goes to the path chosen
 * there, so repeated writes during a session share one file.
 */
#include "program/session/session_files.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cstdint>
#include <vector>

#include "files/regular_file.h"
#include "files/whole_file.h"

namespace program {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "session-";
constexpr std::string_view kExtension = ".replay";

// The number of a kept session's file name ("session-12.replay" is 12); none for other names.
std::optional<std::uint64_t> NumberOf(const std::string& name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return std::nullopt;
  const std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Parsing stops at the first character that is not a digit and reports overflow, so
  // "session-12a.replay" and a number past 64 bits are both refused.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return number;
}

}  // namespace

SessionFiles::SessionFiles(const fs::path& dataDir) {
  const fs::path folder = dataDir / kSessionsFolder;
  std::vector<std::pair<std::uint64_t, fs::path>> kept;
  std::error_code ec;
  // A missing folder sets ec and leaves the list empty, so numbering starts at 1 and nothing is
  // thrown.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (const std::optional<std::uint64_t> number = NumberOf(it->path().filename().string()))
      kept.emplace_back(*number, it->path());
  // Sorted by number, not by name: 10 comes after 9, and the front is the oldest.
  std::sort(kept.begin(), kept.end());
  const std::uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
  // With sessions 3 to 7 there, next is 8; 3 is removed, four stay, and the new file makes five.
  while (kept.size() >= static_cast<std::size_t>(kKeptSessions)) {
    fs::remove(kept.front().second, ec);
    kept.erase(kept.begin());
  }
  current_ = folder / (std::string(kPrefix) + std::to_string(next) + std::string(kExtension));
}

std::string SessionFiles::Write(std::string_view bytes) const {
  return files::WriteWholeFile(current_, bytes, files::WholeFileOptions::Synced());
}

}  // namespace program
