#pragma once
// The recent sessions kept in the data folder: sessions/session-N.replay, numbered as they came,
// the newest kKeptSessions of them. Each replay is at most kMaxReplayBytes, so the folder stays
// within a few MiB however long the game is played.
#include <filesystem>
#include <string>
#include <string_view>

namespace program {

inline constexpr int kKeptSessions = 5;
inline constexpr const char* kSessionsFolder = "sessions";

class SessionFiles {
 public:
  // Names this session's file, one number past the newest there, and makes room for it: the
  // oldest beyond kKeptSessions - 1 are removed (and files of other names left alone).
  explicit SessionFiles(const std::filesystem::path& dataDir);

  const std::filesystem::path& Current() const { return current_; }
  // Writes this session's replay whole; empty, else why it could not.
  std::string Write(std::string_view bytes) const;

 private:
  std::filesystem::path current_;
};

}  // namespace program
