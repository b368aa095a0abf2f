// The run's SDK settings reach the stand-ins: ad unit ids, failing loads and initialisation, and
// full-screen ads that close themselves only where there is no player (headless).
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "sdk/ads/ad_network.h"
#include "sdk/social/social_sdk.h"
#include "sdk/task_queue.h"
#include "services/ad_unit_ids.h"
#include "services/sdk_setup.h"
#include "support/temp_folder.h"

namespace {

// Passes settings through ConfigureSdks and reads back what the ad unit ids, the ad network and
// the social network then hold. That state is process-wide, so the destructor resets all three for
// the next test. Its body runs before the members are destroyed, so the reset happens while the
// temporary folder still exists.
class SdkSetupTest : public ::testing::Test {
 protected:
  ~SdkSetupTest() override {
    AdUnitIds::Set({});
    sdk::ads::AdNetwork::Configure({});
    sdk::social::Configure({});
  }

  test_support::TempFolder folder;
};

TEST_F(SdkSetupTest, AdUnitsReachTheAdComponents) {
  SdkSettings settings;
  settings.ads.bannerUnit = "b-1";
  settings.ads.interstitialUnit = "i-env";
  ConfigureSdks(settings, folder.Path(), true);
  const sdk::ads::AdSettings units = AdUnitIds::Current();
  EXPECT_EQ(units.bannerUnit, "b-1");
  EXPECT_EQ(units.interstitialUnit, "i-env");
  // Left unset above, so the default has to come through beside the two overridden ids.
  EXPECT_EQ(units.rewardedUnit, sdk::ads::AdSettings::kDefaultRewardedUnit);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().loadsFail);
}

TEST_F(SdkSetupTest, HeadlessRunsCloseFullScreenAdsThemselvesAndAdFailFailsEveryLoad) {
  SdkSettings failing;
  failing.ads.loadsFail = true;
  ConfigureSdks(failing, folder.Path(), true);
  EXPECT_TRUE(sdk::ads::AdNetwork::Options().loadsFail);
  EXPECT_EQ(sdk::ads::AdNetwork::Options().autoCloseAfter, sdk::ads::kHeadlessAutoClose);
  // Default settings must replace the failing ones from the first call, not merge with them.
  ConfigureSdks({}, folder.Path(), false);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().loadsFail);
  EXPECT_FALSE(sdk::ads::AdNetwork::Options().autoCloseAfter.has_value());  // the player taps it away
}

TEST_F(SdkSetupTest, SocialFailMakesTheSocialNetworksInitialisationFail) {
  // Failure goes first, so the second round also shows that a failed start does not block a later
  // good one.
  for (const bool fails : {true, false}) {
    SdkSettings settings;
    settings.socialFails = fails;
    ConfigureSdks(settings, folder.Path(), true);
    bool completed = false;
    sdk::social::Initialize([&] { completed = true; }, nullptr);
    sdk::Tasks().Advance(1.0);  // well past the stand-in's hand-shake
    // Without this, a start that never finished would pass for a failed one, as both leave
    // IsInitialized false.
    ASSERT_TRUE(completed);
    EXPECT_EQ(sdk::social::IsInitialized(), !fails);
  }
}

}  // namespace
