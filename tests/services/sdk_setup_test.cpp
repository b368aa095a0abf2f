// The run's SDK settings: ad unit ids from the command line or the environment, failing loads,
// and full-screen ads that close themselves only where there is no player (headless).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/ads/ad_network.h"
#include "sdk/social/social_sdk.h"
#include "services/ad_unit_ids.h"
#include "services/sdk_setup.h"
#include "support/temp_folder.h"

namespace {

class SdkSetupTest : public ::testing::Test {
 protected:
  ~SdkSetupTest() override {
    AdUnitIds::Set({});
    sdk::ads::AdNetwork::Configure({});
    sdk::social::Configure({});
  }

  static sdk::SettingsSource Source(std::vector<std::string> args, std::string interstitialFromEnvironment = {}) {
    return sdk::SettingsSource(std::move(args), [interstitialFromEnvironment](std::string_view name) -> std::optional<std::string> {
      if (name == "ROPEFALL_INTERSTITIAL_UNIT" && !interstitialFromEnvironment.empty()) return interstitialFromEnvironment;
      return std::nullopt;
    });
  }

  test_support::TempFolder folder;
};

TEST_F(SdkSetupTest, AdUnitsComeFromTheCommandLineThenTheEnvironmentThenTheDefaults) {
  ConfigureSdks(Source({"--headless", "--banner-unit", "b-1"}, "i-env"), folder.Path(), true);
  const sdk::ads::AdSettings units = AdUnitIds::Current();
  EXPECT_EQ(units.bannerUnit, "b-1");
  EXPECT_EQ(units.interstitialUnit, "i-env");
  EXPECT_EQ(units.rewardedUnit, sdk::ads::AdSettings::kDefaultRewardedUnit);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().loadsFail);
}

TEST_F(SdkSetupTest, HeadlessRunsCloseFullScreenAdsThemselvesAndAdFailFailsEveryLoad) {
  ConfigureSdks(Source({"--ad-fail"}), folder.Path(), true);
  EXPECT_TRUE(sdk::ads::AdNetwork::Options().loadsFail);
  EXPECT_EQ(sdk::ads::AdNetwork::Options().autoCloseAfter, sdk::ads::kHeadlessAutoClose);
  ConfigureSdks(Source({}), folder.Path(), false);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().loadsFail);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().autoCloseAfter.has_value());  // the player taps it away
}

}  // namespace
