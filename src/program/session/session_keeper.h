#pragma once
// Keeps the session being played as a replay: the recorder, the recent-sessions file in the data
// folder (written every half minute of play, when the game goes to the background, when the
// player asks from the settings panel and when it stops) and the --record file (written when it
// stops). Each file is written whole or not at all; a failure is said once in the log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "program/session/session_files.h"
#include "program/session/session_recorder.h"

namespace program {

inline constexpr double kSessionWriteSeconds = 30.0;

struct SessionKeeping {
  std::optional<std::filesystem::path> dataDir;  // keep the session among the recent ones there
  std::filesystem::path recordFile;              // empty: none
  // After a save the player asked for: the file and the replay's bytes (the browser offers them
  // as a download).
  std::function<void(const std::filesystem::path& file, const std::string& bytes)> saved;
};

// Only the --record file.
inline SessionKeeping RecordOnly(std::filesystem::path file) {
  SessionKeeping keeping;
  keeping.recordFile = std::move(file);
  return keeping;
}

class SessionKeeper {
 public:
  // The player's "save this session" goes through the engine's application settings.
  SessionKeeper(engine::Engine& engine, ReplayStart start, SessionKeeping keeping);
  ~SessionKeeper();
  SessionKeeper(const SessionKeeper&) = delete;
  SessionKeeper& operator=(const SessionKeeper&) = delete;

  // The sell key, before the next step.
  void Sold() { recorder_.Sold(); }
  void Away(std::uint64_t steps) { recorder_.Away(steps); }
  // After every step: the recorder's checkpoint, a save the player asked for, the periodic write.
  void AfterStep();
  // The game goes to the background: the recent-sessions file is written now.
  void WriteNow();
  // At the end: both files. Empty, else why the --record file could not be written.
  std::string Finish();

  const SessionRecorder& Recorder() const { return recorder_; }
  const std::optional<SessionFiles>& Files() const { return files_; }

 private:
  void WriteSessionFile(const std::string& bytes);

  engine::Engine& engine_;
  SessionRecorder recorder_;
  SessionKeeping keeping_;
  std::optional<SessionFiles> files_;
  std::uint64_t writeEvery_;
  bool saveAsked_ = false;
  bool failureSaid_ = false;
};

}  // namespace program
