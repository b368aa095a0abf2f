#pragma once
// The platform log: information, warning and error lines to standard error, to ropefall.log in
// the data directory, and to any sinks tests add. Safe from any thread.
//
// The file is a LineFile: ordinary files only, bounded (the previous one is kept as
// ropefall.log.1), and it leaves the last kLogKeepFreeBytes of its disk to the saves. Lines that
// cannot be written (a full disk) are counted; when writing works again, one line says how many
// were lost, and standard error says once when the file stops taking lines.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogCounts {
  std::uint64_t info = 0;
  std::uint64_t warnings = 0;
  std::uint64_t errors = 0;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  static constexpr std::uintmax_t kLogMaxBytes = 4u << 20;
  static constexpr std::uintmax_t kLogKeepFreeBytes = 16u << 10;

  // Appends to this file from now on (created with its folders); empty path stops file output.
  // Answers why the file cannot be written (it is a folder, ...), empty when it can.
  static std::string OpenFile(const std::filesystem::path& path);
  static void CloseFile();
  static void SetStderr(bool enabled);
  // Called once when standard error stops taking lines (its reader went away: EPIPE); the log
  // then writes no more lines there. Runs under the log's lock: it may only flag something.
  static void OnStandardErrorLost(std::function<void()> handler);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  static LogCounts Counts();
  static void ResetCounts();
};

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  int CountOf(std::string_view text) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
  int sinkId_;
};

}  // namespace engine
