#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "program/program_options.h"
#include "support/build_limits.h"
#include "support/case_name.h"

namespace program {
namespace {

using Variables = std::map<std::string, std::string>;

Environment EnvironmentOf(Variables variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    const auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

ParseResult Parse(const std::vector<std::string>& arguments, Variables variables = {}) {
  return ParseOptions(arguments, EnvironmentOf(std::move(variables)));
}

TEST(ProgramOptions, ReadsEveryOption) {
  const ParseResult r = Parse({"--headless", "--seconds", "300", "--fixed-step=0.02", "--seed", "7", "--data-dir", "D",
                               "--report", "r.json", "--bot", "tapper", "--ad-fail", "--social-fail", "--frames", "9",
                               "--screenshot", "s.png", "--screenshot-state", "tear"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 300.0);
  EXPECT_FLOAT_EQ(r.options.fixedStep, 0.02f);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.dataDir, "D");
  EXPECT_EQ(r.options.report, "r.json");
  EXPECT_EQ(r.options.bot, "tapper");
  EXPECT_TRUE(r.options.sdk.ads.loadsFail);
  EXPECT_TRUE(r.options.sdk.socialFails);
  EXPECT_EQ(r.options.frames, 9u);
  EXPECT_EQ(r.options.screenshot, "s.png");
  EXPECT_EQ(r.options.screenshotState, "tear");
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrongInOneLine) {
  const ParseResult r = Parse(GetParam().arguments);
  EXPECT_EQ(r.error, GetParam().error);
}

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
        RefusalCase{"UnknownBot", {"--bot", "genius"}, "--bot 'genius': expected one of idle, tapper, player, casual, engaged"}),
    test_support::CaseName());

TEST(ProgramOptions, TheEdgesOfTheStepAndTheRunLengthAreAccepted) {
  for (const char* step : {"0.001", "0.1"}) EXPECT_EQ(Parse({"--fixed-step", step}).error, "") << step;
  EXPECT_EQ(Parse({"--seconds", "1e9"}).error, "");
}

TEST(ProgramOptions, AdUnitsComeFromTheCommandLineThenTheEnvironmentThenTheDefaults) {
  const Variables environment = {{"ROPEFALL_BANNER_UNIT", "env-b"}, {"ROPEFALL_INTERSTITIAL_UNIT", "env-i"},
                                 {"ROPEFALL_REWARDED_UNIT", ""}};
  const ParseResult r = Parse({"--banner-unit", "cli-b", "--banner-unit=cli-b2"}, environment);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.sdk.ads.bannerUnit, "cli-b2") << "the last one given wins";
  EXPECT_EQ(r.options.sdk.ads.interstitialUnit, "env-i");
  EXPECT_EQ(r.options.sdk.ads.rewardedUnit, sdk::ads::AdSettings::kDefaultRewardedUnit) << "an empty variable is unset";
  EXPECT_FALSE(r.options.sdk.ads.loadsFail);
  EXPECT_FALSE(r.options.sdk.socialFails);
}

// The README's "Command line" block is the program's own --help, word for word.
TEST(ProgramOptions, TheReadmeShowsTheHelpTextAsItIs) {
  ROPEFALL_NEEDS_HOST_FILE_SYSTEM();
  std::ifstream readme(std::string(ROPEFALL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::string line;
  while (std::getline(readme, line) && line != "## Command line") {
  }
  while (std::getline(readme, line) && line != "```") {
  }
  std::string block;
  while (std::getline(readme, line) && line != "```") block += line + "\n";
  EXPECT_EQ(block, HelpText());
}

}  // namespace
}  // namespace program
