#include "engine/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextSinkId = 1;
  LogCounts counts;
};

LogState& State() {
  static LogState state;
  return state;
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
  if (state.toStderr) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
  }
  if (state.file.is_open()) {
    state.file << '[' << name << "] " << message << '\n';
    state.file.flush();
  }
  for (auto& [id, sink] : state.sinks) sink(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.file.close();
  if (path.empty()) return true;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  state.file.open(path, std::ios::app);
  return state.file.is_open();
}

void Log::CloseFile() { OpenFile({}); }

void Log::SetStderr(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int id = state.nextSinkId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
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
