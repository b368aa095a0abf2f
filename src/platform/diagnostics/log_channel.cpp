/*
 * Sends each line to one taker: the channel's own sink, else the route shared by the whole
 * process, else standard error. Each channel guards its sink with its own mutex, and a separate
 * mutex guards the route. LogChannelCapture works by installing itself as a channel's sink.
 */
#include "diagnostics/log_channel.h"

#include <cstdio>
#include <utility>

namespace diagnostics {
namespace {

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info: return "info";
    case LogSeverity::Warning: return "warning";
    case LogSeverity::Error: return "error";
  }
  return "error";
}

struct SharedRoute {
  std::mutex mutex;
  LogRoute route;
};

// A function-local static is built on first use, so a channel written during static initialisation
// already finds it ready.
SharedRoute& Shared() {
  static SharedRoute shared;
  return shared;
}

}  // namespace

LogRoute RouteAllChannels(LogRoute route) {
  SharedRoute& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // After the swap the parameter holds the previous route, which goes back to the caller.
  std::swap(shared.route, route);
  return route;
}

void LogChannel::SetSink(LogSink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void LogChannel::Write(LogSeverity severity, std::string_view message) {
  // Held while the sink or route runs, so neither may write to this same channel: the mutex is not
  // recursive.
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(severity, message);
    return;
  }
  {
    SharedRoute& shared = Shared();
    std::lock_guard routeLock(shared.mutex);
    if (shared.route) {
      shared.route(name_, severity, message);
      return;
    }
  }
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s %s] %.*s\n", name_, SeverityName(severity), static_cast<int>(message.size()),
               message.data());
}

LogChannelCapture::LogChannelCapture(LogChannel& channel) : channel_(channel) {
  channel_.SetSink([this](LogSeverity, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

LogChannelCapture::~LogChannelCapture() { channel_.SetSink({}); }

std::vector<std::string> LogChannelCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t LogChannelCapture::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool LogChannelCapture::Contains(std::string_view part) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace diagnostics
