#pragma once
// Child processes run side by side: each started from an argument vector (no shell), its output
// and errors into one file, in a process group of its own (a Ctrl-C at the terminal reaches the
// lab, which ends them), and killed once it passes its time limit. The time limit is the lab's
// wall clock; nothing of a run's result depends on it beyond the verdict "time limit".
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lab {

struct ChildJob {
  std::vector<std::string> arguments;  // the program first
  std::filesystem::path outputFile;    // standard output and error
  double timeLimitSeconds = 0.0;
};

struct ChildOutcome {
  enum class Kind { Exited, Signalled, TimeLimit, NotStarted };
  Kind kind = Kind::NotStarted;
  int code = 0;           // exit status or signal
  std::string problem;    // why it did not start
  double wallSeconds = 0.0;
  bool Succeeded() const { return kind == Kind::Exited && code == 0; }
  std::string Text() const;  // "exit 2", "signal 11", "time limit", ...
};

// Runs jobs, at most `parallel` at a time, in order of their index. `onDone` is called on this
// thread as each ends; `onWait` between checks (a progress display). False when a stop signal
// (SIGINT, SIGTERM) came: the running children are killed and the rest never start.
bool RunChildren(const std::vector<ChildJob>& jobs, int parallel,
                 const std::function<void(std::size_t job, const ChildOutcome& outcome)>& onDone,
                 const std::function<void()>& onWait);

// Runs one child to its end (checks before a sweep); its output into outputFile.
ChildOutcome RunChild(const ChildJob& job);

}  // namespace lab
