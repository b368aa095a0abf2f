// Runs the real program, as a player or CI would.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <atomic>
#include <cstdlib>
#include <filesystem>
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
constexpr const char* kPlayerBotStateHash = "863757154405810554";

using HeadlessRunTest = program_testing::ProgramRunTest;

// Keeps every core busy while it lives, so a run that took its timing from the machine would
// come out different.
class BusyMachine {
 public:
  BusyMachine() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      spinners_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyMachine() {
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
  EXPECT_EQ(r["frames"], 600);
  EXPECT_NEAR(r["simulatedSeconds"].get<double>(), 10.0, 1e-6);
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
  EXPECT_GT(r["ropesCut"].get<int>(), 20);
  EXPECT_GT(r["hapticMotorSeconds"].get<double>(), 1.0) << "the motor ran";
  EXPECT_LT(r["hapticMotorSeconds"].get<double>(), 6.0);
}

TEST_F(HeadlessRunTest, SameSeedAndStepEndInTheSameState) {
  const std::string common = " --headless --seconds 20 --seed 5 --report ";
  ASSERT_EQ(Run("--data-dir " + (folder / "a").string() + common + (folder / "a.json").string()), 0) << Output();
  ASSERT_EQ(Run("--data-dir " + (folder / "b").string() + common + (folder / "b.json").string()), 0) << Output();
  EXPECT_EQ(Report(folder / "a.json")["stateHash"], Report(folder / "b.json")["stateHash"]);
}

TEST_F(HeadlessRunTest, PlayerBotEndsInTheStoredStateAlsoOnABusyMachine) {
  // Sales, purchases, interstitials and their SDK latencies all count in game frames.
  const std::string common = " --headless --bot player --seconds 120 --seed 2 --report ";
  ASSERT_EQ(Run("--data-dir " + (folder / "a").string() + common + (folder / "a.json").string()), 0) << Output();
  {
    const BusyMachine busy;
    ASSERT_EQ(Run("--data-dir " + (folder / "b").string() + common + (folder / "b.json").string()), 0) << Output();
  }
  const nlohmann::json a = Report(folder / "a.json");
  EXPECT_GT(a["sales"].get<int>(), 0);
  EXPECT_GT(a["interstitials"].get<int>(), 0);
  EXPECT_EQ(a["stateHash"], kPlayerBotStateHash);
  EXPECT_EQ(Report(folder / "b.json")["stateHash"], kPlayerBotStateHash);
}

TEST_F(HeadlessRunTest, AShortRunSeesTheSocialNetworksActivation) {
  const fs::path data = folder / "data";
  ASSERT_EQ(Run("--headless --seconds 3 --data-dir " + data.string()), 0) << Output();
  EXPECT_NE(Output().find("[Method: ActivateFB] | FB.ActivateApp called..."), std::string::npos) << Output();
  const std::vector<std::string> lines = test_support::TempFolder::ReadLines(data / "social.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines.front())["event"], "activate_app");
}

// The windowed game (SDL's offscreen video driver, so no display is needed) ends cleanly on
// Ctrl-C and on SIGTERM: it finishes its frame, writes the preferences and exits with 0.
class StopSignalTest : public HeadlessRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, EndsTheWindowedGameCleanlyWithThePreferencesWritten) {
  const fs::path data = folder / "data";
  const pid_t child = StartWindowed({"--data-dir", data.string()});
  ASSERT_GE(child, 0);
  // Once the game has played a little (its log says the level manager started), signal it.
  WaitForText(data / "ropefall.log", "LevelManager Start", 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(StopAndWait(child, GetParam()), 0) << "the game did not stop cleanly on signal " << GetParam() << "\n"
                                               << Output();
  std::ifstream prefs(data / "prefs.json");
  ASSERT_TRUE(prefs.good());
  EXPECT_TRUE(nlohmann::json::parse(prefs).dump().find("Level") != std::string::npos);
  // The session, played at the window's own uneven frame times, is kept and plays again headless.
  const fs::path session = data / "sessions" / "session-1.replay";
  ASSERT_TRUE(fs::is_regular_file(session));
  EXPECT_EQ(Run("--headless --replay " + session.string()), 0) << Output();
  EXPECT_NE(Output().find("replay: the same game as its session"), std::string::npos) << Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& signal) { return signal.param == SIGINT ? "CtrlC" : "Sigterm"; });

// A command line the program cannot use: one line on standard error saying why (the last one,
// after the game's own log of a run that took place), and status 2.
struct CommandLineCase {
  const char* name;
  std::string arguments;
  std::string line;
  friend void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }
};

class UnusableCommandLine : public HeadlessRunTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(UnusableCommandLine, GivesOneClearLineAndStatusTwo) {
  EXPECT_EQ(Run(GetParam().arguments + Data()), 2);
  const std::string output = Output();
  const std::string line = "ropefall: " + GetParam().line + "\n";
  EXPECT_TRUE(output.ends_with(line)) << output;
  EXPECT_EQ(output.find("ropefall: "), output.size() - line.size()) << output;
}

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
        CommandLineCase{"ReportOnAFullDevice", "--headless --seconds 1 --report /dev/full",
                        "cannot write the report /dev/full: No space left on device"},
        CommandLineCase{"ReportOntoAFolder", "--headless --seconds 1 --report /tmp", "--report '/tmp' is a folder, not a file"},
        CommandLineCase{"RecordOntoAFolder", "--headless --seconds 1 --record /tmp", "--record '/tmp' is a folder, not a file"},
        CommandLineCase{"DisplayRateInAWindow", "--display-rate 144",
                        "--display-rate stands in for a screen in a headless run: add --headless (a window runs at "
                        "its screen's rate)"},
        CommandLineCase{"DisplayRateOfNone", "--headless --display-rate 0",
                        "--display-rate '0': expected frames a second from 1 to 1000"},
        CommandLineCase{"JitterWithoutARate", "--headless --display-jitter 0.01", "--display-jitter needs --display-rate"},
        CommandLineCase{"UntilWithoutAReplay", "--headless --until 3", "--until stops a replay: add --replay FILE"},
        CommandLineCase{"ReplayWithASeed", "--headless --replay x.replay --seed 4",
                        "--seed: a replay plays with what it was recorded with"},
        CommandLineCase{"ReplayWithAScreenshotState", "--replay x.replay --screenshot s.png --screenshot-state tear",
                        "--screenshot-state: a replay's screenshot draws where it stops (--until SECONDS)"},
        CommandLineCase{"ReplayWithSecondsButNoBot", "--headless --replay x.replay --seconds 9",
                        "--seconds: a replay ends where its session did (--until stops it earlier; --bot NAME plays on "
                        "after it)"},
        CommandLineCase{"ReplayAndABotInAWindow", "--replay x.replay --bot player",
                        "--bot plays on after a replay in a headless run: add --headless"},
        CommandLineCase{"ReplayThatIsMissing", "--headless --replay /nonexistent/x.replay",
                        "--replay '/nonexistent/x.replay' is missing"}),
    test_support::CaseName());

TEST_F(HeadlessRunTest, VersionAndHelpExitWithStatusZero) {
  EXPECT_EQ(Run("--version"), 0);
  EXPECT_EQ(Output().rfind("ropefall ", 0), 0u) << Output();
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_EQ(Output().rfind("Usage: ropefall [options]\n", 0), 0u) << Output();
}

TEST_F(HeadlessRunTest, SaveThatIsAFifoIsSetAsideInsteadOfWaitedOn) {
  fs::create_directories(folder / "data");
  ASSERT_EQ(::mkfifo((folder / "data" / "prefs.json").c_str(), 0644), 0);
  ASSERT_EQ(Run("--headless --seconds 1" + Data()), 0) << Output();
  EXPECT_NE(Output().find("prefs.json is not a regular file; kept aside as prefs.json.damaged-1"), std::string::npos)
      << Output();
  EXPECT_TRUE(fs::is_regular_file(folder / "data" / "prefs.json"));
}

TEST_F(HeadlessRunTest, LogThatIsAFolderIsSaidOnStandardErrorAndThePlayGoesOn) {
  fs::create_directories(folder / "data" / "ropefall.log");
  ASSERT_EQ(Run("--headless --seconds 1" + Data()), 0) << Output();
  EXPECT_NE(Output().find("ropefall: the log " + (folder / "data" / "ropefall.log").string() +
                          " is a folder, not a file; logging to standard error only"),
            std::string::npos)
      << Output();
}

}  // namespace
