// Runs the real program, as a player or CI would.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "program_run.h"
#include "support/case_name.h"

namespace {

namespace fs = std::filesystem;

// The player bot's fingerprint after two simulated minutes on seed 2. It changes, on purpose,
// whenever the game's behaviour changes; then run the command of PlayerBotEndsInTheStoredState
// and store the new value here.
constexpr const char* kPlayerBotStateHash = "13044789260905307967";

using HeadlessRunTest = program_testing::ProgramRunTest;
using program_testing::RunningProgram;
using program_testing::WithOffscreenWindow;

// Keeps every core busy while it lives, so a run that took its timing from the machine would
// come out different.
class BusyMachine {
 public:
  // One spinner for each hardware thread, and at least two, because hardware_concurrency may
  // answer 0 when it cannot tell. The relaxed load is enough: the flag guards no other data, and
  // the spinners only need to see it change eventually.
  BusyMachine() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      spinners_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyMachine() {
    // The flag must be set before the joins, or the first join would wait forever. The joins
    // cannot be left out either: destroying a std::thread that is still joinable ends the process.
    stop_ = true;
    for (std::thread& spinner : spinners_) spinner.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

TEST_F(HeadlessRunTest, WritesAReportWithTheRunsFigures) {
  const fs::path report = folder / "r.json";
  ASSERT_EQ(Run("--headless --seconds 10 --data-dir " + (folder / "data").string() + " --report " + report.string()), 0)
      << Output();
  const nlohmann::json r = Report(report);
  // 10 seconds in exactly 600 frames pins the default step at 1/60 s.
  EXPECT_EQ(r["frames"], 600);
  EXPECT_NEAR(r["simulatedSeconds"].get<double>(), 10.0, 1e-6);
  // Tick times depend on the machine, so they are only checked to be present and not negative.
  for (const char* key : {"p50", "p99", "max"}) EXPECT_GE(r["tickMs"][key].get<double>(), 0.0) << key;
  EXPECT_EQ(r["logErrors"], 0);
  EXPECT_TRUE(r.contains("logWarnings"));
  EXPECT_TRUE(fs::exists(folder / "data" / "ropefall.log"));
}

TEST_F(HeadlessRunTest, ABusyMinuteKeepsTheHapticMotorUnderATenthOfTheTime) {
  // The player bot taps without pause, tears a rope every second or so and sells: the busiest
  // minute the game has. The headless run times the presets on a rumble motor.
  const fs::path report = folder / "r.json";
  ASSERT_EQ(Run("--headless --bot player --seconds 60 --seed 2" + Data() + " --report " + report.string()), 0)
      << Output();
  const nlohmann::json r = Report(report);
  // Guards the rest of the test: without plenty of tears the limits on the motor would say little
  // about a busy minute.
  EXPECT_GT(r["ropesCut"].get<int>(), 20);
  // One game time for every torn rope, in the order they tore, within the run.
  const nlohmann::json& seconds = r["cutSeconds"];
  // The two arrays run in parallel, one entry per tear. The size is asserted because the loop
  // below takes its bounds from one of them.
  ASSERT_EQ(seconds.size(), r["cutRopeIds"].size());
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    // Times may be equal, since two ropes can tear in the same frame, but they may never go back.
    // The first has no predecessor and is held against 0.
    EXPECT_GE(seconds[i].get<double>(), i == 0 ? 0.0 : seconds[i - 1].get<double>()) << "tear " << i;
    EXPECT_LE(seconds[i].get<double>(), r["gameSeconds"].get<double>()) << "tear " << i;
  }
  // The lower bound keeps a motor that never ran from passing; the upper one is a tenth of the 60
  // seconds played.
  EXPECT_GT(r["hapticMotorSeconds"].get<double>(), 1.0) << "the motor ran";
  EXPECT_LT(r["hapticMotorSeconds"].get<double>(), 6.0);
}

TEST_F(HeadlessRunTest, SameSeedAndStepEndInTheSameState) {
  const std::string common = " --headless --seconds 20 --seed 5 --report ";
  // Each run gets a data folder of its own. In a shared one the second run would start from the
  // save the first left behind, and the two would not begin in the same state.
  ASSERT_EQ(Run("--data-dir " + (folder / "a").string() + common + (folder / "a.json").string()), 0) << Output();
  ASSERT_EQ(Run("--data-dir " + (folder / "b").string() + common + (folder / "b.json").string()), 0) << Output();
  EXPECT_EQ(Report(folder / "a.json")["stateHash"], Report(folder / "b.json")["stateHash"]);
}

TEST_F(HeadlessRunTest, PlayerBotEndsInTheStoredStateAlsoOnABusyMachine) {
  // Sales, purchases, interstitials and their SDK latencies all count in game frames.
  const std::string common = " --headless --bot player --seconds 120 --seed 2 --report ";
  ASSERT_EQ(Run("--data-dir " + (folder / "a").string() + common + (folder / "a.json").string()), 0) << Output();
  {
    // Lives only for the second run: the closing brace stops and joins the spinners before the
    // reports are read. The first run, on a machine left alone, gives the result to compare with.
    const BusyMachine busy;
    ASSERT_EQ(Run("--data-dir " + (folder / "b").string() + common + (folder / "b.json").string()), 0) << Output();
  }
  const nlohmann::json a = Report(folder / "a.json");
  // The stored hash stands for the whole game only if the run got as far as selling and showing
  // interstitials, so both are checked first.
  EXPECT_GT(a["sales"].get<int>(), 0);
  EXPECT_GT(a["interstitials"].get<int>(), 0);
  // The report holds the hash as text, which is why it is compared with a string. A value this
  // large is beyond what a JSON reader that keeps numbers as doubles could hold exactly.
  EXPECT_EQ(a["stateHash"], kPlayerBotStateHash);
  EXPECT_EQ(Report(folder / "b.json")["stateHash"], kPlayerBotStateHash);
}

TEST_F(HeadlessRunTest, AShortRunSeesTheSocialNetworksActivation) {
  const fs::path data = folder / "data";
  ASSERT_EQ(Run("--headless --seconds 3 --data-dir " + data.string()), 0) << Output();
  EXPECT_NE(Output().find("[Method: ActivateFB] | FB.ActivateApp called..."), std::string::npos) << Output();
  const std::vector<std::string> lines = test_support::TempFolder::ReadLines(data / "social.jsonl");
  // Exactly one line, so an activation sent twice fails as well. It is an assertion because
  // front() on an empty vector is undefined.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines.front())["event"], "activate_app");
}

// Ctrl-C, SIGTERM and SIGHUP (the terminal went away) end the game properly, in a window (SDL's
// offscreen video driver, so no display is needed) and headless: it finishes its frame, writes the
// save and the report, and exits with 0.
struct StopCase {
  const char* name;
  int signal;
  bool headless;
  friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class StopSignalTest : public HeadlessRunTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSignalTest, EndsTheGameProperlyWithTheSaveAndTheReport) {
  const fs::path data = folder / "data";
  // No --seconds is given, so the test relies on the signal to bring the run to its end.
  std::vector<std::string> arguments = {"--data-dir", data.string()};
  if (GetParam().headless) arguments.insert(arguments.end(), {"--headless", "--report", (folder / "r.json").string()});
  // A headless run needs no preparation in the child, hence the empty function; the window cases
  // switch to the offscreen driver there.
  RunningProgram game(arguments, GetParam().headless ? std::function<void()>() : WithOffscreenWindow, true);
  // Once the game plays (its log says the level manager started), signal it.
  ASSERT_TRUE(game.WaitFor("LevelManager Start")) << game.Output();
  // Sent only after the wait above. A signal that arrived before the program was ready for it
  // could take its default action, which for all three is to kill the process, and there would be
  // no save to check.
  game.Signal(GetParam().signal);
  EXPECT_EQ(game.Finish(), 0) << game.Output();
  std::ifstream prefs(data / "prefs.json");
  ASSERT_TRUE(prefs.good());
  // Searches the parsed save written out again as text, so this proves that the file is complete
  // JSON and that it mentions the level, whatever its place in the structure.
  EXPECT_TRUE(nlohmann::json::parse(prefs).dump().find("Level") != std::string::npos);
  // The headless case ends with its report; the replay check below belongs to the window cases.
  if (GetParam().headless) {
    EXPECT_GT(Report(folder / "r.json")["frames"].get<int>(), 0);
    return;
  }
  // The session, played at the window's own uneven frame times, is kept and plays again headless.
  const fs::path session = data / "sessions" / "session-1.replay";
  ASSERT_TRUE(fs::is_regular_file(session));
  // A frame-by-frame match is the real test here: the window's frame times were uneven, so the
  // replay can only agree if the session kept enough to repeat them.
  EXPECT_EQ(Run("--headless --replay " + session.string()), 0) << Output();
  EXPECT_NE(Output().find("replay: the same game as its session"), std::string::npos) << Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"CtrlCInAWindow", SIGINT, false},
                                           StopCase{"SigtermInAWindow", SIGTERM, false},
                                           StopCase{"HangUpInAWindow", SIGHUP, false},
                                           StopCase{"HangUpHeadless", SIGHUP, true}),
                         test_support::CaseName());

// Standard error with nobody reading it (`2>&1 | head -1` once head has gone) ends the run as a
// stop signal would, with its save and its report, instead of killing it with SIGPIPE.
TEST_F(HeadlessRunTest, LosingTheReaderOfStandardErrorEndsTheRunWithItsReport) {
  const fs::path data = folder / "data";
  // The last argument is false here and true in the runs whose output is read. No --seconds and no
  // signal are given, so it is the lost reader that has to end the run; a program that ignored it
  // would keep Finish waiting.
  RunningProgram game({"--headless", "--data-dir", data.string(), "--report", (folder / "r.json").string()}, {}, false);
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_GT(Report(folder / "r.json")["frames"].get<int>(), 0);
  EXPECT_TRUE(fs::is_regular_file(data / "ropefall.log")) << "the log goes on in its file";
}

// Started with standard error closed (`2>&-`), the game does not hand its number to a file it
// opens: the log would take every line twice, once as the log and once as standard error.
TEST_F(HeadlessRunTest, AClosedStandardErrorTakesNoFileOfTheGame) {
  const fs::path data = folder / "data";
  // The function closes descriptor 2 in the child before the program starts. POSIX gives a newly
  // opened file the lowest free number, so without a precaution the next file opened would become
  // standard error.
  RunningProgram game({"--headless", "--seconds", "2", "--data-dir", data.string(), "--report",
                       (folder / "r.json").string()},
                      [] { ::close(2); }, true);
  EXPECT_EQ(game.Finish(), 0) << game.Output();
  const std::vector<std::string> lines = test_support::TempFolder::ReadLines(data / "ropefall.log");
  // A count of 2 would mean the log file had also become standard error; 0 would mean the line
  // never reached the file.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[info] LevelManager Start"), 1);
  EXPECT_EQ(Report(folder / "r.json")["frames"], 120);
}

// A command line the program cannot use: one line on standard error saying why (the last one,
// after the game's own log of a run that took place), and status 2.
struct CommandLineCase {
  const char* name;
  // The data folder option is added after these by the test.
  std::string arguments;
  // The expected message without the "ropefall: " in front or the line end, which the test adds.
  std::string line;
  friend void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }
};

class UnusableCommandLine : public HeadlessRunTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(UnusableCommandLine, GivesOneClearLineAndStatusTwo) {
  EXPECT_EQ(Run(GetParam().arguments + Data()), 2);
  const std::string output = Output();
  const std::string line = "ropefall: " + GetParam().line + "\n";
  EXPECT_TRUE(output.ends_with(line)) << output;
  // The first place the prefix appears must be the start of the last line, which rules out a
  // second message before it. With 100 characters of output and a line of 40, the prefix has to be
  // found at 60 and nowhere earlier.
  EXPECT_EQ(output.find("ropefall: "), output.size() - line.size()) << output;
}

// Most cases stop at the command line itself. Those that name x.replay expect a complaint about
// the combination of options, although the test creates no such file: conflicts between options
// are reported ahead of a missing replay. A number can also parse and still be refused, as 1e-9 is
// for a step that must be from 0.001 to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableCommandLine,
    ::testing::Values(
        CommandLineCase{"UnknownFlag", "--fly", "unknown option '--fly' (see --help)"},
        CommandLineCase{"SecondsNotANumber", "--headless --seconds soon",
                        "--seconds 'soon': expected a number of seconds above 0 and at most 1000000000"},
        CommandLineCase{"SecondsThatNeverEnd", "--headless --seconds 1e308",
                        "--seconds '1e308': expected a number of seconds above 0 and at most 1000000000"},
        CommandLineCase{"StepOfANanosecond", "--headless --seconds 1 --fixed-step 1e-9",
                        "--fixed-step '1e-9': expected a step in seconds from 0.001 to 0.1"},
        CommandLineCase{"AdUnitFollowedByAFlag", "--banner-unit --headless --seconds 1",
                        "--banner-unit needs a value, not the option '--headless' after it"},
        CommandLineCase{"ReportOntoADevice", "--headless --seconds 1 --report /dev/full",
                        "--report '/dev/full' is not a regular file"},
        CommandLineCase{"ReportOntoAFolder", "--headless --seconds 1 --report /tmp", "--report '/tmp' is a folder, not a file"},
        CommandLineCase{"RecordOntoAFolder", "--headless --seconds 1 --record /tmp", "--record '/tmp' is a folder, not a file"},
        CommandLineCase{"DisplayRateInAWindow", "--display-rate 144",
                        "--display-rate does not work in a window (without --headless or --screenshot)"},
        CommandLineCase{"DisplayRateOfNone", "--headless --display-rate 0",
                        "--display-rate '0': expected frames a second from 1 to 1000"},
        CommandLineCase{"JitterWithoutARate", "--headless --display-jitter 0.01", "--display-jitter needs --display-rate"},
        CommandLineCase{"UntilWithoutAReplay", "--headless --until 3", "--until stops a replay: add --replay FILE"},
        CommandLineCase{"ReplayWithASeed", "--headless --replay x.replay --seed 4",
                        "--seed: a replay plays with what it was recorded with (beside --bot NAME it seeds the bot "
                        "that plays on)"},
        CommandLineCase{"ReplayProfileThatIsMissing", "--headless --seconds 1 --bot replay:/nonexistent/x.replay",
                        "--bot 'replay:/nonexistent/x.replay' is missing"},
        CommandLineCase{"ReplayWithAScreenshotState", "--replay x.replay --screenshot s.png --screenshot-state tear",
                        "--screenshot-state: a replay's screenshot draws where it stops (--until SECONDS)"},
        CommandLineCase{"ReplayWithSecondsButNoBot", "--headless --replay x.replay --seconds 9",
                        "--seconds: a replay ends where its session did (--until stops it earlier; --bot NAME plays on "
                        "after it)"},
        CommandLineCase{"ReplayAndABotInAWindow", "--replay x.replay --bot player",
                        "--bot does not work in a window (without --headless or --screenshot)"},
        CommandLineCase{"ReportOfAWindow", "--seconds 1 --report r.json",
                        "--report does not work in a window (without --headless or --screenshot)"},
        CommandLineCase{"ScreenshotOfAHeadlessRun", "--headless --screenshot s.png",
                        "--headless does not work with --screenshot"},
        CommandLineCase{"ReplayThatIsMissing", "--headless --replay /nonexistent/x.replay",
                        "--replay '/nonexistent/x.replay' is missing"}),
    test_support::CaseName());

// Every file the program writes keeps one rule: it is a regular file, written whole or not at
// all, never one of the game's own files unless it is meant to be; a failure is one line and a
// status other than 0, and what stood at the path before is left as it was.
struct OutputCase {
  const char* name;
  std::string arguments;  // {dir}: the test's folder; {data}: the data folder in it
  std::function<void()> inChild;  // runs in the program's process before it starts
  // In the cases below, 2 goes with an output named by an option that is refused or cannot be
  // written, and 1 with a save that cannot be kept or a window that cannot open.
  int status;
  std::string line;  // the last line, after "ropefall: "
  // Lays out what the run meets; answers the files whose bytes must survive the run.
  std::function<std::vector<fs::path>(const fs::path& dir)> prepare;
  friend void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }
};

// Replaces every mark, in the arguments and in the expected line alike, so both name the same real
// path. With /t/x as the folder, "{data}/prefs.json" becomes "/t/x/data/prefs.json". The search
// starts over after each replacement, so the folder's path must not itself contain a mark.
std::string Placed(std::string text, const fs::path& dir) {
  for (const auto& [mark, path] : {std::pair<std::string, fs::path>{"{data}", dir / "data"}, {"{dir}", dir}})
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), path.string());
  return text;
}

// Answers the file in a list so that a case can hand it straight back as what must survive. The
// stream is a temporary, closed at the end of its statement, so the bytes are on file before the
// program starts.
std::vector<fs::path> Written(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
  return {file};
}

// A file that cannot be opened reads as empty. As the files the cases keep all have some text, one
// that the run deleted shows up as a difference.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EveryFileTheProgramWrites : public HeadlessRunTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(EveryFileTheProgramWrites, IsWholeOrNotAtAllAndEveryFailureIsOneLine) {
  const OutputCase& c = GetParam();
  // Filled before the run with the bytes of each file the case wants kept, and compared again
  // afterwards, also when the run fails as expected.
  std::map<fs::path, std::string> kept;
  if (c.prepare)
    for (const fs::path& file : c.prepare(folder)) kept[file] = Bytes(file);
  std::vector<std::string> arguments;
  // Arguments are split at white space after the paths are put in, so neither the folder's path
  // nor an argument may contain a space.
  std::istringstream words(Placed(c.arguments, folder));
  for (std::string word; words >> word;) arguments.push_back(word);
  const Ran run = RunToTheEnd(arguments, c.inChild);
  EXPECT_EQ(run.status, c.status) << run.output;
  const std::string& output = run.output;
  EXPECT_TRUE(output.ends_with("ropefall: " + Placed(c.line, folder) + "\n")) << output;
  for (const auto& [file, bytes] : kept) EXPECT_EQ(Bytes(file), bytes) << file;
  // Looks through the whole folder, whatever the outcome: a write that failed halfway must take
  // its temporary file with it.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << entry.path();
}

// Stands in for a full disk that a run meets: no file of the program's may grow past `bytes`.
std::function<void()> DiskFullPast(rlim_t bytes) {
  // The size is captured by value because the function runs later, in the child, when this call
  // has long returned. Both the ignored signal and the limit survive the start of a new program,
  // so they hold for the game and leave the test process alone.
  return [bytes] {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    // Sets the soft and the hard limit alike. A write past it fails with EFBIG, hence "File too
    // large" in the expected lines and not the message of a disk without space. The limit counts
    // for each file separately: with 1024, small files can still be written while the report is
    // cut short.
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
}

void WithoutADisplay() {
  // Clearing SDL_VIDEODRIVER matters as much as the two displays: a driver chosen there by the
  // surroundings would decide the outcome in place of SDL's own search. This runs in the child, so
  // the environment of the tests that follow stays as it was.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's start-up allocations outlive it
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryFileTheProgramWrites,
    ::testing::Values(
        OutputCase{"ReportOntoTheSave", "--headless --seconds 1 --data-dir {data} --report {data}/prefs.json", {}, 2,
                   "--report '{data}/prefs.json' would write over the save",
                   [](const fs::path& dir) { return Written(dir / "data" / "prefs.json", "the player's save"); }},
        OutputCase{"ReportOntoTheLog", "--headless --seconds 1 --data-dir {data} --report {data}/ropefall.log", {}, 2,
                   "--report '{data}/ropefall.log' would write over the log",
                   [](const fs::path& dir) { return Written(dir / "data" / "ropefall.log", "[info] a line\n"); }},
        OutputCase{"ReportThroughALinkToTheSave", "--headless --seconds 1 --data-dir {data} --report {dir}/r.json", {},
                   2, "--report '{dir}/r.json' would write over the save",
                   [](const fs::path& dir) {
                     const std::vector<fs::path> save = Written(dir / "data" / "prefs.json", "the player's save");
                     // The path given to --report differs from the save's, so comparing the text
                     // of the two is not enough; the link has to be followed. The file kept for
                     // comparison is the save it leads to.
                     fs::create_symlink(dir / "data" / "prefs.json", dir / "r.json");
                     return save;
                   }},
        OutputCase{"ReportOntoAHardLinkOfTheSave", "--headless --seconds 1 --data-dir {data} --report {dir}/r.json",
                   {}, 2, "--report '{dir}/r.json' would write over the save",
                   [](const fs::path& dir) {
                     const std::vector<fs::path> save = Written(dir / "data" / "prefs.json", "the player's save");
                     // Here there is no link to follow: both names are equal entries for one file.
                     // Only the identity of the file itself, not a resolved path, can tell that
                     // the report would land on the save.
                     fs::create_hard_link(dir / "data" / "prefs.json", dir / "r.json");
                     return save;
                   }},
        OutputCase{"ReportOntoAFifo", "--headless --seconds 1 --data-dir {data} --report {dir}/r.json", {}, 2,
                   "--report '{dir}/r.json' is not a regular file",
                   [](const fs::path& dir) {
                     ::mkfifo((dir / "r.json").c_str(), 0644);
                     // Nothing is listed to be kept, since reading the pipe for its bytes would
                     // block until something opened it for writing.
                     return std::vector<fs::path>{};
                   }},
        OutputCase{"ReportCutShortByAFullDisk",
                   "--headless --bot player --seconds 60 --seed 2 --data-dir {data} --report {dir}/r.json",
                   DiskFullPast(1024), 2, "--report '{dir}/r.json' cannot be written: File too large",
                   [](const fs::path& dir) { return Written(dir / "r.json", "the last report"); }},
        OutputCase{"RecordOntoTheSave", "--headless --seconds 1 --data-dir {data} --record {data}/prefs.json", {}, 2,
                   "--record '{data}/prefs.json' would write over the save",
                   [](const fs::path& dir) { return Written(dir / "data" / "prefs.json", "the player's save"); }},
        OutputCase{"RecordOntoAKeptSession",
                   "--headless --seconds 1 --data-dir {data} --record {data}/sessions/session-1.replay", {}, 2,
                   "--record '{data}/sessions/session-1.replay' would write over a kept session",
                   [](const fs::path& dir) { return Written(dir / "data" / "sessions" / "session-1.replay", "a session"); }},
        OutputCase{"RecordOntoTheReport", "--headless --seconds 1 --data-dir {data} --report {dir}/r.json --record {dir}/r.json",
                   {}, 2, "--record '{dir}/r.json' is the file of --report too",
                   [](const fs::path& dir) { return Written(dir / "r.json", "the last report"); }},
        OutputCase{"EventsOntoTheSave", "--headless --seconds 1 --data-dir {data} --events {data}/prefs.json", {}, 2,
                   "--events '{data}/prefs.json' would write over the save",
                   [](const fs::path& dir) { return Written(dir / "data" / "prefs.json", "the player's save"); }},
        OutputCase{"EventsOntoARotatedLog", "--seconds 1 --data-dir {data} --events {data}/ropefall.log.1", {}, 2,
                   "--events '{data}/ropefall.log.1' would write over the log",
                   [](const fs::path& dir) { return Written(dir / "data" / "ropefall.log.1", "[info] a line\n"); }},
        OutputCase{"EventsOntoTheReport", "--headless --seconds 1 --data-dir {data} --report {dir}/r.json --events {dir}/r.json",
                   {}, 2, "--events '{dir}/r.json' is the file of --report too",
                   [](const fs::path& dir) { return Written(dir / "r.json", "the last report"); }},
        OutputCase{"EventsOntoADevice", "--headless --seconds 1 --data-dir {data} --events /dev/full", {}, 2,
                   "--events '/dev/full' is not a regular file", nullptr},
        OutputCase{"EventsCutShortByAFullDisk",
                   "--headless --bot player --seconds 120 --seed 2 --data-dir {data} --events {dir}/e.jsonl",
                   DiskFullPast(8192), 2, "--events '{dir}/e.jsonl' cannot be written: File too large",
                   [](const fs::path& dir) { return Written(dir / "e.jsonl", "the last events"); }},
        OutputCase{"ScreenshotOntoTheSave", "--screenshot {data}/prefs.json --data-dir {data}", {}, 2,
                   "--screenshot '{data}/prefs.json' would write over the save",
                   [](const fs::path& dir) { return Written(dir / "data" / "prefs.json", "the player's save"); }},
        OutputCase{"ScreenshotOntoAFolder", "--screenshot {dir} --data-dir {data}", {}, 2,
                   "--screenshot '{dir}' is a folder, not a file", nullptr},
        OutputCase{"SaveOnADiskFullForTheWholeRun", "--headless --seconds 1 --data-dir {data}", DiskFullPast(0), 1,
                   "the save {data}/prefs.json cannot be written: File too large; this run's progress is not kept",
                   nullptr},
        OutputCase{"SaveOfSessionsOnADiskFull",
                   "--headless --bot casual --seconds 5 --data-dir {data} --tuning {dir}/sessions.json",
                   DiskFullPast(0), 1,
                   "the save {data}/prefs.json cannot be written: File too large; this run's progress is not kept",
                   [](const fs::path& dir) {
                     // Written by the test process, which the limit of 0 bytes does not touch.
                     // Both bounds are 2, which leaves no spread, and that is well short of the 5
                     // seconds the run lasts.
                     return Written(dir / "sessions.json",
                                    R"({"casual.sessionMinSeconds": 2, "casual.sessionMaxSeconds": 2})");
                   }},
        OutputCase{"SaveInAFolderOfTheKernel", "--headless --seconds 1 --data-dir /proc", {}, 1,
                   "the save /proc/prefs.json cannot be written: No such file or directory; this run's progress is "
                   "not kept",
                   nullptr},
        OutputCase{"WindowWithoutADisplay", "--seconds 1 --data-dir {data}", WithoutADisplay, 1,
                   "cannot open the game window: there is no display to show it on (SDL fell back to its offscreen "
                   "driver); --headless plays without one, --screenshot FILE draws offscreen",
                   nullptr}),
    test_support::CaseName());

TEST_F(HeadlessRunTest, VersionAndHelpExitWithStatusZero) {
  EXPECT_EQ(Run("--version"), 0);
  // rfind from position 0 can only match at the very start, so this checks that the output begins
  // with the name.
  EXPECT_EQ(Output().rfind("ropefall ", 0), 0u) << Output();
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_EQ(Output().rfind("Usage: ropefall [options]\n", 0), 0u) << Output();
}

TEST_F(HeadlessRunTest, SaveThatIsAFifoIsSetAsideInsteadOfWaitedOn) {
  fs::create_directories(folder / "data");
  // Opening a pipe to read normally waits for a writer, and there is none here, so a program that
  // simply opened its save would never get past its start.
  ASSERT_EQ(::mkfifo((folder / "data" / "prefs.json").c_str(), 0644), 0);
  ASSERT_EQ(Run("--headless --seconds 1" + Data()), 0) << Output();
  EXPECT_NE(Output().find("prefs.json is not a regular file; kept aside as prefs.json.damaged-1"), std::string::npos)
      << Output();
  // The pipe was moved to another name, and the run then wrote a new save in its place.
  EXPECT_TRUE(fs::is_regular_file(folder / "data" / "prefs.json"));
}

TEST_F(HeadlessRunTest, LogThatIsAFolderIsSaidOnStandardErrorAndThePlayGoesOn) {
  // Creates the data folder too, with a folder standing where the log file should go.
  fs::create_directories(folder / "data" / "ropefall.log");
  // Status 0, unlike a run whose save cannot be written: losing the log file costs the player no
  // progress.
  ASSERT_EQ(Run("--headless --seconds 1" + Data()), 0) << Output();
  EXPECT_NE(Output().find("ropefall: the log " + (folder / "data" / "ropefall.log").string() +
                          " is a folder, not a file; logging to standard error only"),
            std::string::npos)
      << Output();
}

}  // namespace
