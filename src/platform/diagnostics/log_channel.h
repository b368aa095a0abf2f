#pragma once
// A log for the libraries below the engine (physics, ropes, the renderer, the mixer, tweens),
// which cannot write the engine's log themselves. Each library has one channel under its own
// name, answered by its LogChannel() (physics/physics_log.h, rope/rope_log.h, gfx/gfx_log.h,
// audio/audio_log.h, tween/tween_log.h). A line goes to the channel's own sink when it has one
// (tests, through LogChannelCapture), else to the route every channel shares (the engine sets it
// to its log when it is made), else to standard error, tagged with the channel's name.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
  void Info(std::string_view message) { Write(LogSeverity::Info, message); }
  void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
  void Error(std::string_view message) { Write(LogSeverity::Error, message); }

 private:
  const char* name_;
  std::mutex mutex_;
  LogSink sink_;
};

// Takes every line of one channel while it lives (tests): they go nowhere else. Safe when the
// channel is written from another thread (the mixer's).
class LogChannelCapture {
 public:
  explicit LogChannelCapture(LogChannel& channel);
  ~LogChannelCapture();  // gives the channel back to the shared route
  LogChannelCapture(const LogChannelCapture&) = delete;
  LogChannelCapture& operator=(const LogChannelCapture&) = delete;

  std::vector<std::string> Lines() const;
  std::size_t Count() const;
  // Whether a line holds `part`.
  bool Contains(std::string_view part) const;

 private:
  LogChannel& channel_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace diagnostics
