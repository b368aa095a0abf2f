/*
 * Checks how a command line and an environment become options, a run mode or a one-line error. The
 * tests go through Parse, which hands ParseOptions the arguments and an in-memory environment, so
 * a case sees no variables unless it passes some. Accepted command lines are read back field by
 * field, refused ones are compared by their error text. One test walks the program's own flag
 * table against the run modes, and the last one holds the help text against the README. The tests
 * share no state and can run in any order.
 */
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "program/program_options.h"
#include "support/build_limits.h"
#include "support/case_name.h"

namespace program {
namespace {

using Variables = std::map<std::string, std::string>;

// The lambda owns the map, so the lookup stays valid after this function has returned. A name
// missing from the map gives nullopt, while a name set to an empty string gives that empty string.
// The parser can tell the two apart, and the ad unit test below relies on it.
Environment EnvironmentOf(Variables variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    // The map's default ordering compares std::string, so the view is copied into one for the
    // search.
    const auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

ParseResult Parse(const std::vector<std::string>& arguments, Variables variables = {}) {
  return ParseOptions(arguments, EnvironmentOf(std::move(variables)));
}

// Flags of different modes cannot share a command line, so they are spread over several: --frames
// would be refused beside --headless, and --events beside --screenshot. The first one also mixes
// the two ways to give a value, "--seed 7" and "--fixed-step=0.02".
TEST(ProgramOptions, ReadsEveryOption) {
  const ParseResult r = Parse({"--headless", "--seconds", "300", "--fixed-step=0.02", "--seed", "7", "--data-dir", "D",
                               "--report", "r.json", "--bot", "tapper", "--ad-fail", "--social-fail"});
  // A refused command line stops the test here, before the optional seconds is dereferenced below.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.Mode(), RunMode::Headless);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 300.0);
  EXPECT_FLOAT_EQ(r.options.fixedStep, 0.02f);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "D");
  EXPECT_EQ(r.options.report, "r.json");
  EXPECT_EQ(r.options.bot, "tapper");
  EXPECT_TRUE(r.options.sdk.ads.loadsFail);
  EXPECT_TRUE(r.options.sdk.socialFails);
  const ParseResult shot = Parse({"--frames", "9", "--screenshot", "s.png", "--screenshot-state", "tear"});
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.options.Mode(), RunMode::Screenshot);
  EXPECT_EQ(shot.options.frames, 9u);
  EXPECT_EQ(shot.options.screenshot, "s.png");
  EXPECT_EQ(shot.options.screenshotState, "tear");
  EXPECT_EQ(Parse({}).options.Mode(), RunMode::Window);
  const ParseResult events = Parse({"--events", "e.jsonl", "--tuning", "t.json"});
  ASSERT_EQ(events.error, "");
  EXPECT_EQ(events.options.events, "e.jsonl");
  EXPECT_EQ(events.options.tuning, "t.json");
  const ParseResult print = Parse({"--tuning", "t.json", "--print-tuning"});
  ASSERT_EQ(print.error, "");
  EXPECT_TRUE(print.options.printTuning);
  EXPECT_EQ(print.options.Mode(), RunMode::PrintTuning);
}

// Every flag of the table, given in every mode: where the table says it works it is taken, in any
// other mode it is an error that says so. A flag added to the table needs an example value here.
TEST(ProgramOptions, EveryFlagWorksInTheModesItStatesAndIsAnErrorInTheOthers) {
  // The values that follow each flag; a switch has none. Two entries bring a second flag along,
  // --display-rate for --display-jitter and --replay for --until. That flag then counts as given
  // too when the stray one is looked for below.
  const std::map<std::string, std::vector<std::string>> examples = {
      {"--headless", {}}, {"--seconds", {"5"}}, {"--fixed-step", {"0.02"}}, {"--seed", {"3"}},
      {"--data-dir", {"D"}}, {"--report", {"r.json"}}, {"--bot", {"idle"}}, {"--ad-fail", {}},
      {"--social-fail", {}}, {"--banner-unit", {"b"}}, {"--interstitial-unit", {"i"}}, {"--rewarded-unit", {"r"}},
      {"--screenshot", {"s.png"}}, {"--frames", {"3"}}, {"--screenshot-state", {"tear"}}, {"--version", {}},
      {"--help", {}}, {"--display-rate", {"144"}}, {"--display-jitter", {"0.01", "--display-rate", "60"}},
      {"--record", {"s.replay"}}, {"--replay", {"s.replay"}}, {"--until", {"3", "--replay", "s.replay"}},
      {"--events", {"e.jsonl"}}, {"--tuning", {"t.json"}}, {"--print-tuning", {}}};
  const std::vector<std::pair<RunMode, std::vector<std::string>>> modes = {
      {RunMode::Window, {}},
      {RunMode::Headless, {"--headless"}},
      {RunMode::Screenshot, {"--screenshot", "shot.png"}},
      {RunMode::PrintTuning, {"--print-tuning"}}};
  // The names come from the program's table and not from the examples, so a new flag without an
  // example stops the test instead of going unnoticed.
  for (const std::string& flag : FlagNames()) {
    const auto example = examples.find(flag);
    ASSERT_NE(example, examples.end()) << "no example value for " << flag;
    // The modes of a flag are a set of bits. With none set the flag would count as stray in each
    // mode, and the test would be content with a flag that works nowhere.
    ASSERT_NE(FlagModes(flag), 0u) << flag << " states no mode";
    for (const auto& [givenMode, base] : modes) {
      const RunMode baseMode = givenMode;  // the browser build's clang 14 cannot capture a structured binding
      // The flag goes after the arguments that set the mode, so a mode's own flag is given twice,
      // as in "--headless --headless". That has to be accepted as well.
      std::vector<std::string> arguments = base;
      arguments.push_back(flag);
      arguments.insert(arguments.end(), example->second.begin(), example->second.end());
      // The options are read without a look at the error: the parser has to settle the mode even
      // for a command line it refuses, because the refusal names that mode.
      const Options given = Parse(arguments).options;
      // --print-tuning decides the mode first, then --screenshot, then --headless.
      const auto sets = [&](RunMode m, const char* name) { return baseMode == m || flag == name; };
      // Works out the expected mode apart from the parser. For --screenshot given to a headless
      // run the second line matches before the third, so the mode is Screenshot and --headless
      // becomes the flag that does not belong.
      const RunMode mode = sets(RunMode::PrintTuning, "--print-tuning") ? RunMode::PrintTuning
                           : sets(RunMode::Screenshot, "--screenshot")  ? RunMode::Screenshot
                           : sets(RunMode::Headless, "--headless")      ? RunMode::Headless
                                                                        : RunMode::Window;
      EXPECT_EQ(given.Mode(), mode);
      const std::string error = Parse(arguments).error;
      // The flag under test may change the mode, and then another flag given is the stray one: the
      // first in the table's order that does not work in the mode.
      std::string stray;
      // Walks the table and not the arguments, since the order in which the user typed the flags
      // must not decide which one is named. The check for an empty stray keeps the first match.
      for (const std::string& name : FlagNames())
        if (std::find(arguments.begin(), arguments.end(), name) != arguments.end() &&
            (FlagModes(name) & Modes(mode)) == 0 && stray.empty())
          stray = name;
      // With --help or --version the other flags do not matter, so even a stray one brings no
      // error.
      const bool works = stray.empty() || given.showHelp || given.showVersion;
      SCOPED_TRACE(flag + " in mode " + std::to_string(Modes(mode)));
      if (works) {
        EXPECT_EQ(error, "");
      } else {
        // The end of the message depends on the mode, so just its start is compared here. The
        // refusal cases below hold whole messages.
        EXPECT_TRUE(error.starts_with(stray + " does not work ")) << error;
      }
    }
  }
}

// One command line and the full error it must give. PrintTo makes a failing case show its name
// instead of the raw bytes of the struct.
struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusalCase> {};

// Compares the whole text, so a change in a message's wording has to be made in the cases below
// too.
TEST_P(RefusedCommandLine, SaysWhatIsWrongInOneLine) {
  const ParseResult r = Parse(GetParam().arguments);
  EXPECT_EQ(r.error, GetParam().error);
}

// Values that sit near a trap are listed on purpose. "-5" and "-1" start with a dash but are
// values, so the answer is the range and not a missing value. "nan" fails any comparison, so a
// check for "too low or too high" alone would let it pass. "1e308" is a finite double and is
// refused by the limit, not by the conversion. The bad --bot values come with --headless, because
// in a window the flag itself would be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        RefusalCase{"UnknownFlag", {"--bogus"}, "unknown option '--bogus' (see --help)"},
        RefusalCase{"MissingValue", {"--seconds"}, "--seconds needs a value"},
        RefusalCase{"ValueThatIsTheNextFlag", {"--banner-unit", "--headless", "--seconds", "1"},
                    "--banner-unit needs a value, not the option '--headless' after it"},
        RefusalCase{"SecondsNotANumber", {"--seconds", "ten"},
                    "--seconds 'ten': expected a number of seconds above 0 and at most 1000000000"},
        RefusalCase{"SecondsNegative", {"--seconds", "-5"},
                    "--seconds '-5': expected a number of seconds above 0 and at most 1000000000"},
        RefusalCase{"SecondsNaN", {"--seconds", "nan"},
                    "--seconds 'nan': expected a number of seconds above 0 and at most 1000000000"},
        RefusalCase{"SecondsSoManyTheFramesWouldOverflow", {"--seconds", "1e308"},
                    "--seconds '1e308': expected a number of seconds above 0 and at most 1000000000"},
        RefusalCase{"StepOfANanosecond", {"--fixed-step", "1e-9"},
                    "--fixed-step '1e-9': expected a step in seconds from 0.001 to 0.1"},
        RefusalCase{"StepThatUnderflows", {"--fixed-step=1e-20"},
                    "--fixed-step '1e-20': expected a step in seconds from 0.001 to 0.1"},
        RefusalCase{"StepOfASecond", {"--fixed-step", "1"}, "--fixed-step '1': expected a step in seconds from 0.001 to 0.1"},
        RefusalCase{"SeedNegative", {"--seed", "-1"}, "--seed '-1': expected a whole number from 0 to 4294967295"},
        RefusalCase{"SeedWithLetters", {"--seed", "12x"}, "--seed '12x': expected a whole number from 0 to 4294967295"},
        RefusalCase{"SwitchWithAValue", {"--headless=yes"}, "--headless takes no value"},
        RefusalCase{"EmptyAdUnit", {"--interstitial-unit="}, "--interstitial-unit '': expected an ad unit id"},
        RefusalCase{"UnknownBot", {"--headless", "--bot", "genius"},
                    "--bot 'genius': expected one of idle, tapper, player, casual, engaged or replay:FILE"},
        RefusalCase{"ReplayProfileWithoutAFile", {"--headless", "--bot", "replay:"},
                    "--bot 'replay:': expected one of idle, tapper, player, casual, engaged or replay:FILE"},
        RefusalCase{"ReportInAWindow", {"--report", "r.json"},
                    "--report does not work in a window (without --headless or --screenshot)"},
        RefusalCase{"BotInAWindow", {"--bot", "player"},
                    "--bot does not work in a window (without --headless or --screenshot)"},
        RefusalCase{"ScreenshotOfAHeadlessRun", {"--headless", "--screenshot", "s.png"},
                    "--headless does not work with --screenshot"},
        RefusalCase{"ReportOfAScreenshot", {"--screenshot", "s.png", "--report", "r.json"},
                    "--report does not work with --screenshot"},
        RefusalCase{"FramesOfAHeadlessRun", {"--headless", "--frames", "3"}, "--frames does not work with --headless"},
        RefusalCase{"SecondsOfAScreenshot", {"--screenshot", "s.png", "--seconds", "3"},
                    "--seconds does not work with --screenshot"},
        RefusalCase{"EventsOfAScreenshot", {"--screenshot", "s.png", "--events", "e.jsonl"},
                    "--events does not work with --screenshot"},
        RefusalCase{"PrintTuningWithARun", {"--print-tuning", "--data-dir", "D"},
                    "--data-dir does not work with --print-tuning (it prints the tables and exits; --tuning and --replay "
                    "go with it)"},
        RefusalCase{"PrintTuningOfAHeadlessRun", {"--headless", "--print-tuning"},
                    "--headless does not work with --print-tuning (it prints the tables and exits; --tuning and "
                    "--replay go with it)"}),
    test_support::CaseName());

// Both ends of the ranges belong to them. As a float 0.1 is slightly above the double 0.1, so a
// limit compared in mixed widths would refuse the upper edge. 1e9 is the 1000000000 of the error
// message, written with an exponent.
TEST(ProgramOptions, TheEdgesOfTheStepAndTheRunLengthAreAccepted) {
  for (const char* step : {"0.001", "0.1"}) EXPECT_EQ(Parse({"--fixed-step", step}).error, "") << step;
  EXPECT_EQ(Parse({"--seconds", "1e9"}).error, "");
}

// One parse takes each unit from a different source: the banner from the command line although the
// environment names one too, the interstitial from the environment, the rewarded one from the
// default.
TEST(ProgramOptions, AdUnitsComeFromTheCommandLineThenTheEnvironmentThenTheDefaults) {
  const Variables environment = {{"ROPEFALL_BANNER_UNIT", "env-b"}, {"ROPEFALL_INTERSTITIAL_UNIT", "env-i"},
                                 {"ROPEFALL_REWARDED_UNIT", ""}};
  const ParseResult r = Parse({"--banner-unit", "cli-b", "--banner-unit=cli-b2"}, environment);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.sdk.ads.bannerUnit, "cli-b2") << "the last one given wins";
  EXPECT_EQ(r.options.sdk.ads.interstitialUnit, "env-i");
  EXPECT_EQ(r.options.sdk.ads.rewardedUnit, sdk::ads::AdSettings::kDefaultRewardedUnit) << "an empty variable is unset";
  // The failure switches stay off unless they are given.
  EXPECT_FALSE(r.options.sdk.ads.loadsFail);
  EXPECT_FALSE(r.options.sdk.socialFails);
}

// The README's "Command line" block is the program's own --help, word for word.
TEST(ProgramOptions, TheReadmeShowsTheHelpTextAsItIs) {
  ROPEFALL_NEEDS_HOST_FILE_SYSTEM();
  std::ifstream readme(std::string(ROPEFALL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::string line;
  // Two empty loops move the stream to the heading and then to the first bare fence after it; a
  // fence with a language name would not match. If either is missing, the stream runs to its end,
  // the block stays empty and the comparison below fails.
  while (std::getline(readme, line) && line != "## Command line") {
  }
  while (std::getline(readme, line) && line != "```") {
  }
  // getline drops the line break, so it is put back after each line. The help text therefore has
  // to end in one as well.
  std::string block;
  while (std::getline(readme, line) && line != "```") block += line + "\n";
  EXPECT_EQ(block, HelpText());
}

}  // namespace
}  // namespace program
