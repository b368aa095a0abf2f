/*
 * Sends each log line to standard error, the file and the sinks, in that order, under one lock
 * that also guards the counts and settings. The state is a single object shared by every static
 * method, and the file's losses are tracked there until a line gets through again. LogCapture is
 * built on top as an ordinary sink that gathers lines into storage of its own.
 */
#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "engine/line_file.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  std::function<void()> onStderrLost;
  std::optional<LineFile> file;
  std::uint64_t linesLost = 0;  // since the file last took a line
  std::string lossReason;
  std::map<int, Log::Sink> sinks;
  int nextSinkId = 1;
  LogCounts counts;
};

LogState& State() {
  static LogState state;
  return state;
}

// Needs state.file to be set and the lock held. The first failure sets linesLost to 1 and is the
// only one reported to standard error. While lines are owed, the note goes first, and if it fails
// the new line is counted without being tried. So after three failed lines, the fourth call writes
// a note saying 3, then its own line.
void WriteToFile(LogState& state, const std::string& line) {
  if (state.linesLost > 0) {
    const std::string note = "[warning] log: " + std::to_string(state.linesLost) + " lines could not be written here (" +
                             state.lossReason + ")";
    if (!state.file->Append(note).written) {
      ++state.linesLost;
      return;
    }
    state.linesLost = 0;
  }
  LineFile::Result result = state.file->Append(line);
  if (result.written) return;
  if (state.toStderr)
    std::fprintf(stderr, "[error] log: cannot write %s: %s; its lines are lost until it can be written again\n",
                 state.file->Path().c_str(), result.problem.c_str());
  state.lossReason = std::move(result.problem);
  state.linesLost = 1;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  switch (level) {
    case LogLevel::Info: ++state.counts.info; break;
    case LogLevel::Warning: ++state.counts.warnings; break;
    case LogLevel::Error: ++state.counts.errors; break;
  }
  const std::string_view name = LogLevelName(level);
  // The precision arguments are needed because a string_view need not end in a null. Clearing
  // toStderr before the handler runs keeps later lines from calling it again, unless SetStderr
  // turns the output back on.
  if (state.toStderr &&
      std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                   static_cast<int>(message.size()), message.data()) < 0 &&
      errno == EPIPE) {
    state.toStderr = false;
    std::clearerr(stderr);
    if (state.onStderrLost) state.onStderrLost();
  }
  if (state.file) {
    std::string line(1, '[');
    line.append(name).append("] ").append(message);
    WriteToFile(state, line);
  }
  for (auto& [id, sink] : state.sinks) sink(level, message);
}

std::string Log::OpenFile(const std::filesystem::path& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.reset();
  state.linesLost = 0;
  if (path.empty()) return {};
  state.file.emplace(path, LineFile::Limits{kLogMaxBytes, kLogKeepFreeBytes});
  std::string problem = state.file->Open();
  // A file that fails to open is dropped, so later lines skip file output until OpenFile is called
  // again.
  if (!problem.empty()) state.file.reset();
  return problem;
}

// Takes no lock here: OpenFile locks the same mutex, which is not recursive.
void Log::CloseFile() { OpenFile({}); }

void Log::SetStderr(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

void Log::OnStandardErrorLost(std::function<void()> handler) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.onStderrLost = std::move(handler);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Ids only count up, so the map runs sinks in the order they were added.
  const int id = state.nextSinkId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Write calls sinks under this lock, so once this returns the sink is no longer running. For the
  // same reason a sink must not call back into Log.
  state.sinks.erase(id);
}

LogCounts Log::Counts() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.counts;
}

void Log::ResetCounts() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.counts = {};
}

// Shared by the capture and its sink. Its own mutex lets readers copy the lines without taking the
// log's lock.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  sinkId_ = Log::AddSink([state = state_](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> texts;
  for (const Line& line : Lines())
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(std::string_view text) const { return CountOf(text) > 0; }

// Counts whole-line matches only: "disk" does not match "disk full". Contains follows the same
// rule.
int LogCapture::CountOf(std::string_view text) const {
  int count = 0;
  for (const Line& line : Lines())
    if (line.text == text) ++count;
  return count;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
