/*
 * Checks how settings are resolved: the command line wins over the environment, which wins over
 * built-in defaults. The table runs whole argument lists and environments through the ad settings,
 * and the single tests cover the social options and the settings source itself. The environment is
 * passed in as a function, so the process's real variables play no part.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/settings_source.h"
#include "sdk/social/social_client.h"

namespace {

using sdk::ads::AdSettings;

struct SettingsCase {
  const char* name;
  std::vector<std::string> args;
  // The inputs end here; the fields below are the settings expected from them.
  std::map<std::string, std::string> environment;
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  bool loadsFail;
  friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

sdk::SettingsSource SourceOf(const SettingsCase& c) {
  // The lookup holds its own copy of the map, so the source does not depend on the case staying
  // alive.
  return sdk::SettingsSource(c.args, [env = c.environment](std::string_view name) -> std::optional<std::string> {
    auto it = env.find(std::string(name));
    // Unset is reported as no value, which keeps it apart from a variable set to an empty string.
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

class AdSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdSettingsTest, ResolvesCommandLineThenEnvironmentThenDefaults) {
  const SettingsCase& c = GetParam();
  const AdSettings settings = AdSettings::Read(SourceOf(c));
  EXPECT_EQ(settings.bannerUnit, c.banner);
  EXPECT_EQ(settings.interstitialUnit, c.interstitial);
  EXPECT_EQ(settings.rewardedUnit, c.rewarded);
  EXPECT_EQ(settings.loadsFail, c.loadsFail);
}

// An option needs a value of its own: in "--banner-unit --ad-fail" the second word stays a flag
// and the banner falls back to env-b, while "--interstitial-unit=" is empty and falls to the
// default. Both spellings, with a space and with "=", count as the same option, so the last one
// wins across them. Names must match in full: "--banner-units=x" sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsTest,
    ::testing::Values(
        SettingsCase{"Defaults", {"--headless", "--seed", "2"}, {}, "house-banner", "house-interstitial", "house-rewarded", false},
        SettingsCase{"EnvironmentOverridesDefaults",
                     {},
                     {{"ROPEFALL_BANNER_UNIT", "env-b"}, {"ROPEFALL_INTERSTITIAL_UNIT", "env-i"}, {"ROPEFALL_REWARDED_UNIT", "env-r"}},
                     "env-b", "env-i", "env-r", false},
        SettingsCase{"CommandLineOverridesEnvironment",
                     {"--banner-unit", "cli-b", "--rewarded-unit=cli-r", "--ad-fail"},
                     {{"ROPEFALL_BANNER_UNIT", "env-b"}, {"ROPEFALL_REWARDED_UNIT", "env-r"}},
                     "cli-b", "house-interstitial", "cli-r", true},
        SettingsCase{"LastOccurrenceWins", {"--banner-unit=one", "--banner-unit", "two"}, {}, "two", "house-interstitial", "house-rewarded", false},
        SettingsCase{"OptionWithoutValueFallsBack",
                     {"--banner-unit", "--ad-fail", "--interstitial-unit="},
                     {{"ROPEFALL_BANNER_UNIT", "env-b"}},
                     "env-b", "house-interstitial", "house-rewarded", true},
        SettingsCase{"EmptyEnvironmentValueFallsBack", {}, {{"ROPEFALL_REWARDED_UNIT", ""}}, "house-banner", "house-interstitial", "house-rewarded", false},
        SettingsCase{"SimilarOptionNamesAreNotConfused", {"--banner-units=x", "--ad-failure"}, {}, "house-banner", "house-interstitial", "house-rewarded", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SocialOptionsTest, FailFlagComesFromTheCommandLine) {
  EXPECT_TRUE(sdk::social::SocialOptions::Read(sdk::SettingsSource({"--social-fail"}, nullptr), "d").initFails);
  // The ad flag must not make the social network fail; each has its own.
  const sdk::social::SocialOptions options = sdk::social::SocialOptions::Read(sdk::SettingsSource({"--ad-fail"}, nullptr), "d");
  EXPECT_FALSE(options.initFails);
  EXPECT_EQ(options.dataDir, "d");
}

TEST(SettingsSourceTest, MissingValueIsReported) {
  engine::LogCapture log;
  // The option is the last argument, so nothing follows that could be its value, and there is no
  // environment lookup to fall back on.
  const sdk::SettingsSource source({"--banner-unit"}, nullptr);
  EXPECT_FALSE(source.Value("--banner-unit", "ROPEFALL_BANNER_UNIT").has_value());
  EXPECT_TRUE(log.Contains("Setting --banner-unit has no value; it is ignored"));
}

TEST(SettingsSourceTest, FromMainSkipsTheProgramName) {
  // The first entry looks like a flag on purpose: if the program name were read as an argument,
  // the Flag check below would find it.
  const char* argv[] = {"--ad-fail", "--interstitial-unit", "x"};
  const sdk::SettingsSource source = sdk::SettingsSource::FromMain(3, argv, nullptr);
  EXPECT_FALSE(source.Flag("--ad-fail"));
  EXPECT_EQ(source.Value("--interstitial-unit", "UNUSED"), "x");
}

}  // namespace
