#include "gfx/gfx_log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace gfx {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Error:
      return "error";
  }
  return "error";
}

}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

void LogMessage(LogSeverity severity, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(severity, message);
    return;
  }
  const std::string line(message);
  std::fprintf(stderr, "[gfx %s] %s\n", SeverityName(severity), line.c_str());
}

}  // namespace gfx
