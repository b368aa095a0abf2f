#pragma once
// A log for the libraries below the engine (the renderer, the mixer), which cannot write the
// engine's log themselves: lines go to standard error, tagged with the channel's name, until a
// host routes them into its own log with SetSink.
#include <functional>
#include <mutex>
#include <string_view>

namespace diagnostics {

enum class LogSeverity { Info, Warning, Error };

using LogSink = std::function<void(LogSeverity, std::string_view)>;

class LogChannel {
 public:
  explicit LogChannel(const char* name) : name_(name) {}
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  // An empty sink restores standard error. Safe from any thread; the sink is called under the
  // channel's lock, so lines from two threads never interleave.
  void SetSink(LogSink sink);
  void Write(LogSeverity severity, std::string_view message);

 private:
  const char* name_;
  std::mutex mutex_;
  LogSink sink_;
};

}  // namespace diagnostics
