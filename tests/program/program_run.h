#pragma once
// Runs the real program, as a player or CI would, with its output in a file of the test's folder
// or on a pipe the test reads. Nothing here bounds how long a run may take (a sanitizer build on a
// busy machine is slow, and a verdict must not depend on that): a run that hangs meets the test's
// own time-out.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/build_limits.h"
#include "support/temp_folder.h"

namespace program_testing {

namespace fs = std::filesystem;

// The program's argument vector, for exec.
inline std::vector<std::string> Command(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {ROPEFALL_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

[[noreturn]] inline void Exec(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execv(ROPEFALL_BINARY, argv.data());
  ::_exit(127);
}

// In the program's process, before it starts: its window on SDL's offscreen video driver, so no
// display is needed.
inline void WithOffscreenWindow() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Under the sanitizer build the GL driver's own start-up allocations outlive the program.
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

// A program started with its standard output and error on a pipe that the test reads: it waits
// for what the program says, never for a span of time.
class RunningProgram {
 public:
  // `inChild` runs in the program's process before it starts. `reading`: false closes the pipe's
  // reading end before the program starts, so its first line finds nobody to read it.
  RunningProgram(const std::vector<std::string>& arguments, const std::function<void()>& inChild,
                 bool reading = true) {
    int out[2];
    if (::pipe(out) != 0) return;
    if (!reading) ::close(out[0]);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      if (reading) ::close(out[0]);
      ::close(out[1]);
      if (inChild) inChild();
      Exec(Command(arguments));
    }
    ::close(out[1]);
    fd_ = reading ? out[0] : -1;
  }
  ~RunningProgram() {
    if (fd_ >= 0) ::close(fd_);
    if (pid_ > 0 && status_ == kRunning) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads its output until `text` has appeared; false if the output ended first.
  bool WaitFor(const std::string& text) {
    char buffer[4096];
    while (output_.find(text) == std::string::npos) {
      if (fd_ < 0) return false;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  // Reads the rest of the output and waits for the end: the exit status, or -1 for a signal.
  int Finish() {
    WaitFor(std::string(1, '\0'));  // reads to the end
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  const std::string& Output() const { return output_; }

 private:
  static constexpr int kRunning = -2;
  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = kRunning;
  std::string output_;
};

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ROPEFALL_NEEDS_PROCESSES(); }

  // Exit status of the program with these arguments; output goes to a file in the folder.
  // `environment`: "NAME=value " settings.
  int Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + std::string(ROPEFALL_BINARY) + " " + arguments + " > " +
                                (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The program run to its end with its output through a pipe, so that limits `inChild` sets (a
  // full disk, say) bind the program's own files only: its status and output.
  struct Ran {
    int status = -1;
    std::string output;
  };
  static Ran RunToTheEnd(const std::vector<std::string>& arguments, const std::function<void()>& inChild = {}) {
    RunningProgram program(arguments, inChild);
    Ran ran;
    ran.status = program.Finish();
    ran.output = program.Output();
    return ran;
  }
  nlohmann::json Report(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }
  std::string Output() {
    std::ifstream in(folder / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Data() const { return " --data-dir " + (folder / "data").string(); }

  test_support::TempFolder temp;
  fs::path folder = temp.Path();
};

}  // namespace program_testing
