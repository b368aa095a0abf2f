#include "audio/audio_log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace audio {
namespace {

struct SinkState {
  std::mutex mutex;
  LogSink sink;
};

SinkState& State() {
  static SinkState state;
  return state;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info: return "info";
    case LogSeverity::Warning: return "warning";
    case LogSeverity::Error: return "error";
  }
  return "error";
}

}  // namespace

void SetLogSink(LogSink sink) {
  SinkState& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

void LogMessage(LogSeverity severity, std::string_view message) {
  SinkState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(severity, message);
    return;
  }
  std::fprintf(stderr, "[audio %s] %.*s\n", SeverityName(severity), static_cast<int>(message.size()), message.data());
}

}  // namespace audio
