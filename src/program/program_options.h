#pragma once
// Command-line options of the ropefall program. One table of flags (program_options.cpp) makes
// the parser, the help text and the SDK settings, and the command line is read once, here. A
// wrong flag or value is an error with a clear message; the program then exits with status 2.
// A flag that takes a value never takes the next flag as it: "--banner-unit --headless" is an
// error (a value that starts with "--" is written "--banner-unit=--x").
//
// Every flag of the table states the modes it works in (a window, a headless run, a screenshot
// run, or printing the tuning tables); given in any other mode it is an error, never ignored. A flag that names a file the run
// writes says so in the table too, and every such file keeps the rule of output_files.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/sdk_setup.h"

namespace program {

// A step below a millisecond is a thousand frames per simulated second for nothing; above a
// tenth of a second the ropes no longer hold the balls.
inline constexpr float kMinFixedStep = 0.001f;
inline constexpr float kMaxFixedStep = 0.1f;
// About 31 years; at the smallest step the frame count stays far below 2^64.
inline constexpr double kMaxSeconds = 1e9;
// Without --frames a screenshot shows the game a second in.
inline constexpr std::uint64_t kDefaultScreenshotFrames = 60;
// Displays a headless run can stand in for: from a slide show to far beyond any screen.
inline constexpr double kMinDisplayRate = 1.0;
inline constexpr double kMaxDisplayRate = 1000.0;
inline constexpr double kMaxDisplayJitter = 1.0;

// What the program does: play in a window, headless or for a screenshot, or print the tuning
// tables and exit (--print-tuning, which comes first). It follows from --print-tuning,
// --screenshot and --headless.
enum class RunMode : unsigned { Window = 1, Headless = 2, Screenshot = 4, PrintTuning = 8 };
using ModeSet = unsigned;
constexpr ModeSet Modes(RunMode mode) { return static_cast<ModeSet>(mode); }
constexpr ModeSet operator|(RunMode a, RunMode b) { return Modes(a) | Modes(b); }
constexpr ModeSet operator|(ModeSet a, RunMode b) { return a | Modes(b); }
// The modes that play a game, and all of them.
inline constexpr ModeSet kEveryRun = RunMode::Window | RunMode::Headless | RunMode::Screenshot;
inline constexpr ModeSet kEveryMode = kEveryRun | RunMode::PrintTuning;

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // stop after this many simulated seconds
  float fixedStep = 1.0f / 60.0f;
  std::uint32_t seed = 1;
  std::filesystem::path dataDir;  // empty: the platform's default
  std::filesystem::path report;   // empty: no report
  std::filesystem::path events;   // the play's event stream; empty: none
  std::filesystem::path tuning;   // scene values and profile settings; empty: the defaults
  bool printTuning = false;       // print the tuning tables and exit
  std::string bot;  // player profile of a headless run; empty: none
  std::filesystem::path screenshot;      // draw offscreen and write this PNG; empty: a window
  std::optional<std::uint64_t> frames;   // frames before the screenshot
  std::string screenshotState = "start";  // the moment of play the screenshot shows
  std::optional<double> displayRate;  // a headless run's frames a second, standing in for a screen
  double displayJitter = 0.0;         // ... each up to this many seconds longer or shorter
  std::filesystem::path record;  // write the session's replay here; empty: none
  std::filesystem::path replay;  // play this replay; empty: none
  std::optional<double> until;   // stop the replay at this game time (seconds)
  SdkSettings sdk;  // ad units (flag, else environment variable, else default), failing SDKs
  bool showHelp = false;
  bool showVersion = false;

  RunMode Mode() const;
};

// A file the run writes because a flag named it.
struct OutputFlag {
  std::string flag;  // "--report"
  std::filesystem::path path;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is sound
};

// The value of an environment variable, if it is set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> ProcessEnvironment(std::string_view name);

ParseResult ParseOptions(const std::vector<std::string>& arguments, const Environment& environment = ProcessEnvironment);
std::string HelpText();

// Every flag's name, in the table's order, and the modes it works in (0 for an unknown name).
std::vector<std::string> FlagNames();
ModeSet FlagModes(std::string_view name);
// The files that flags given in `options` make the run write, in the table's order.
std::vector<OutputFlag> OutputFlags(const Options& options);

// $XDG_DATA_HOME/ropefall, else ~/.local/share/ropefall, else ./ropefall-data.
std::filesystem::path DefaultDataDir();

}  // namespace program
