#pragma once
// A log for the libraries below the engine (physics, ropes, the renderer, the mixer), which
// cannot write the engine's log themselves. A line goes to the channel's own sink when it has one
// (tests), else to the route every channel shares (the engine sets it to its log when it is
// made), else to standard error, tagged with the channel's name.
#include <functional>
#include <mutex>
#include <string_view>

namespace diagnostics {

enum class LogSeverity { Info, Warning, Error };

using LogSink = std::function<void(LogSeverity, std::string_view)>;
using LogRoute = std::function<void(std::string_view channel, LogSeverity, std::string_view message)>;

// Routes every channel's lines; answers the route it replaced, so its setter can put it back.
LogRoute RouteAllChannels(LogRoute route);

class LogChannel {
 public:
  explicit LogChannel(const char* name) : name_(name) {}
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  // An empty sink gives the channel back to the shared route. Safe from any thread; the sink is called under the
  // channel's lock, so lines from two threads never interleave.
  void SetSink(LogSink sink);
  void Write(LogSeverity severity, std::string_view message);

 private:
  const char* name_;
  std::mutex mutex_;
  LogSink sink_;
};

}  // namespace diagnostics
