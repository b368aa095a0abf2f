#pragma once
// Runs the real program, as a player or CI would, with its output in a file of the test's folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/build_limits.h"
#include "support/temp_folder.h"

namespace program_testing {

namespace fs = std::filesystem;

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ROPEFALL_NEEDS_PROCESSES(); }

  // Exit status of the program with these arguments; output goes to a file in the folder. A run
  // that hangs is stopped after a minute (status 124). `environment`: "NAME=value " settings.
  int Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + "timeout 60 " + std::string(ROPEFALL_BINARY) + " " + arguments + " > " +
                                (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

  // Starts the program in its window on SDL's offscreen video driver (no display needed), its
  // output going to out.txt; the process.
  pid_t StartWindowed(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under the sanitizer build the GL driver's own start-up allocations outlive the program.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string out = (folder / "out.txt").string();
    freopen(out.c_str(), "w", stdout);
    freopen(out.c_str(), "a", stderr);
    std::vector<char*> argv{const_cast<char*>(ROPEFALL_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(ROPEFALL_BINARY, argv.data());
    _exit(127);
  }
  // Whether `file` comes to hold `text` within `seconds`, looked at every 50 ms.
  static bool WaitForText(const fs::path& file, const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const auto holds = [&] {
      std::ifstream in(file);
      return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
    };
    while (!holds()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Signals the program and waits up to ten seconds for it to exit: its status; -1 when it ended
  // by a signal or had to be killed.
  static int StopAndWait(pid_t child, int signal) {
    kill(child, signal);
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test_support::TempFolder temp;
  fs::path folder = temp.Path();
};

}  // namespace program_testing
