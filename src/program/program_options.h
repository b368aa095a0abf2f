#pragma once
// Command-line options of the ropefall program. A wrong flag or value is an error with a clear
// message; the program then exits with status 2.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace program {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // stop after this many simulated seconds
  float fixedStep = 1.0f / 60.0f;
  std::uint32_t seed = 1;
  std::filesystem::path dataDir;  // empty: the platform's default
  std::filesystem::path report;   // empty: no report
  std::string bot;  // scripted player of a headless run; empty: none
  std::filesystem::path screenshot;      // draw offscreen and write this PNG; empty: a window
  std::optional<std::uint64_t> frames;   // frames before the screenshot
  std::string screenshotState = "start";  // the moment of play the screenshot shows
  bool showHelp = false;
  bool showVersion = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is sound
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);
std::string HelpText();

// $XDG_DATA_HOME/ropefall, else ~/.local/share/ropefall, else ./ropefall-data.
std::filesystem::path DefaultDataDir();

}  // namespace program
