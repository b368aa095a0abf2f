// The banner at the screen's full width, and the rewarded ad: loaded once, shown on request,
// its reward only logged, never loaded again.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "sdk/ads/ad_network.h"
#include "services/ad_banner.h"
#include "services/ad_rewarded.h"
#include "support/case_name.h"
#include "support/engine_test.h"
#include "support/sdk_support.h"

namespace {

using services_testing::AdNetworkScope;
using services_testing::DeliverAdEvents;

// Runs the banner and the rewarded ad against an ad network held by the fixture. Start places a
// component and steps one frame, and DeliverAdEvents then passes the network's events on, so a
// test decides when a load, an opening or a close reaches the component. Results are read mostly
// from the exact log lines, along with the network's showing ad and the engine's time scale.
class AdComponentTest : public test_support::EngineTest {
 protected:
  template <class T>
  T& Start() {
    T& component = scene().CreateObject("Ad").Add<T>();
    Frames(1);
    return component;
  }

  AdNetworkScope ads;
};

struct BannerCase {
  const char* name;
  float screenWidth;
  const char* sizeLine;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in place
  // of its raw bytes.
  friend void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.name; }
};

class BannerTest : public AdComponentTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, LogsItsLoadAndItsSizeInPixels) {
  // The size is set before the banner starts, at a 9:16 portrait shape: a width of 540 gives a
  // height of 960.
  engine.SetScreenSize({GetParam().screenWidth, GetParam().screenWidth * 16.0f / 9.0f});
  const AdBanner& banner = Start<AdBanner>();
  DeliverAdEvents(engine);
  ASSERT_NE(banner.Banner(), nullptr);
  EXPECT_EQ(banner.Banner()->Position(), sdk::ads::AdPosition::Bottom);
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"HandleAdLoaded event received", GetParam().sizeLine}));
}

// The height doesn't simply scale with the width: doubling 540 to 1080 raises it only from 84 to
// 90, and 240 still gives 50.
INSTANTIATE_TEST_SUITE_P(Widths, BannerTest,
                         ::testing::Values(BannerCase{"Window", 540.0f, "Ad Height: 84, width: 540"},
                                           BannerCase{"Phone", 1080.0f, "Ad Height: 90, width: 1080"},
                                           BannerCase{"Narrow", 240.0f, "Ad Height: 50, width: 240"}),
                         test_support::CaseName{});

TEST_F(AdComponentTest, ABannerTapOpensAndClosesTheHouseAd) {
  const AdBanner& banner = Start<AdBanner>();
  DeliverAdEvents(engine);
  ASSERT_TRUE(const_cast<sdk::ads::BannerView*>(banner.Banner())->Tap());
  DeliverAdEvents(engine);
  EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f) << "the house ad over the screen stops time, as an interstitial does";
  sdk::ads::AdNetwork::CloseShowingAd();
  DeliverAdEvents(engine);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(log.CountOf("HandleAdOpened event received"), 1);
  EXPECT_EQ(log.CountOf("HandleAdClosed event received"), 1);
}

TEST_F(AdComponentTest, ARewardedAdShownAndClosedLogsItsRewardAndIsNotLoadedAgain) {
  AdRewarded& rewarded = Start<AdRewarded>();
  DeliverAdEvents(engine);
  ASSERT_TRUE(log.Contains("HandleRewardedAdLoaded event received"));
  rewarded.ShowRewarded();
  DeliverAdEvents(engine);
  sdk::ads::AdNetwork::CloseShowingAd();
  DeliverAdEvents(engine);
  // These frames and the further delivery give a second load time to show up; it would add another
  // loaded line and break the exact list below.
  Frames(120);
  DeliverAdEvents(engine);
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                                      "HandleRewardedAdRewarded event received for 10 coins",
                                      "HandleRewardedAdClosed event received"}));
  EXPECT_FALSE(rewarded.Rewarded()->IsLoaded());
}

TEST_F(AdComponentTest, ShowingTheRewardedAdBeforeItHasLoadedDoesNothing) {
  sdk::ads::AdNetworkOptions slow;
  // With a 30 second latency the load is still pending when the ad is asked for; it is configured
  // before Start so that the component's load is subject to it.
  slow.loadLatency = std::chrono::seconds{30};
  sdk::ads::AdNetwork::Configure(slow);
  AdRewarded& rewarded = Start<AdRewarded>();
  rewarded.ShowRewarded();
  DeliverAdEvents(engine);
  EXPECT_FALSE(sdk::ads::AdNetwork::ShowingAd().has_value());
  // An empty list also proves that no loaded line came in, so the request really was made too
  // early.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Info).empty());
}

}  // namespace
