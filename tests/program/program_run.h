#pragma once
// Runs the real program, as a player or CI would, with its output in a file of the test's folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

  test_support::TempFolder temp;
  fs::path folder = temp.Path();
};

}  // namespace program_testing
