/*
 * Checks the size chosen for a full-width banner and the events a banner raises from its load to
 * its end. The banner tests attach one recorder to four events, load an ad, and advance the SDK
 * clock until the expected number of calls has arrived. The network's state is reached through
 * static calls, so a test can close the showing ad or change the load latency without going
 * through the banner.
 */
#include "sdk/ads/banner_view.h"

#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "call_recorder.h"
#include "engine/log.h"
#include "sdk/ads/ad_network.h"
#include "sdk/task_queue.h"
#include "support/sdk_support.h"

namespace {

using namespace std::chrono_literals;
using sdk::ads::AdNetwork;
using sdk::ads::AdPosition;
using sdk::ads::AdSize;
using sdk::ads::BannerView;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SizeCase {
  int screenWidth;
  AdSize expected;
  // Pixels per point. Cases that leave it out use 1, where pixels and points are the same.
  float density = 1.0f;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << "width " << c.screenWidth << " at " << c.density; }
};

class AdaptiveBannerSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AdaptiveBannerSizeTest, SpansTheWidthWithAClampedHeight) {
  EXPECT_EQ(AdSize::AnchoredAdaptiveFullWidth(GetParam().screenWidth, GetParam().density), GetParam().expected);
}

// The heights between the limits fit width × 50 / 320, rounded: 540 gives 84.4, so 84. With a
// density the limits apply in points: 780 pixels at 2 are 390 points, which gives 61 high, and 61
// × 2 = 122 pixels.
INSTANTIATE_TEST_SUITE_P(Widths, AdaptiveBannerSizeTest,
                         ::testing::Values(SizeCase{320, {320, 50}},   // the classic banner
                                           SizeCase{200, {200, 50}},   // never below 50 high
                                           SizeCase{540, {540, 84}},   // the game's window
                                           SizeCase{1080, {1080, 90}}, // never above 90 high
                                           SizeCase{0, {320, 50}},     // unusable: the classic size
                                           SizeCase{-5, {320, 50}},
                                           // A 390-point phone at 1, 2 and 3 pixels a point: one size to the eye.
                                           SizeCase{390, {390, 61}, 1.0f}, SizeCase{780, {780, 122}, 2.0f},
                                           SizeCase{1170, {1170, 183}, 3.0f},
                                           SizeCase{320, {320, 50}, 0.0f}));  // no usable density: 1

TEST(AdaptiveBannerSizeTest, UnusableWidthIsReported) {
  engine::LogCapture log;
  AdSize::AnchoredAdaptiveFullWidth(0);
  EXPECT_TRUE(log.Contains("Ad banner: screen width 0 is not usable; using 320"));
}

class BannerViewTest : public ::testing::Test {
 protected:
  // Call this before LoadAd, so that no event can come before its handler. All four handlers share
  // one key, and the recorder keeps their calls in one list, which is what lets a test check the
  // order across events.
  void Record(BannerView& banner) {
    const engine::HandlerKey key{&recorder, {}};
    banner.OnAdLoaded().Add(key, recorder.Recording("loaded"));
    banner.OnAdFailedToLoad().Add(key, recorder.Recording("failed-to-load"));
    banner.OnAdOpening().Add(key, recorder.Recording("opening"));
    banner.OnAdClosed().Add(key, recorder.Recording("closed"));
  }

  sdk::testing::CallRecorder recorder;
  services_testing::AdNetworkScope ads{10ms};  // after the recorder, so what it raises on teardown still finds it
};

TEST_F(BannerViewTest, LoadedBannerReportsItsPixelSizeAndPosition) {
  BannerView banner("unit-b", AdSize::AnchoredAdaptiveFullWidth(540), AdPosition::Bottom);
  Record(banner);
  banner.LoadAd({});
  // The count is the total recorded so far, not the number of new calls, which is why later waits
  // in a test ask for 2 and then 3.
  ASSERT_TRUE(recorder.AdvanceUntil(1));

  EXPECT_TRUE(banner.IsLoaded());
  EXPECT_EQ(banner.GetWidthInPixels(), 540.0f);
  EXPECT_EQ(banner.GetHeightInPixels(), 84.0f);
  EXPECT_EQ(banner.Position(), AdPosition::Bottom);
}

TEST_F(BannerViewTest, TapOpensTheHouseAdAndClosingItRaisesClosed) {
  BannerView banner("unit-b", AdSize::AnchoredAdaptiveFullWidth(540), AdPosition::Bottom);
  Record(banner);
  // A refused tap must also raise nothing: the list of names at the end holds a single "opening".
  EXPECT_FALSE(banner.Tap()) << "not loaded yet";
  banner.LoadAd({});
  ASSERT_TRUE(recorder.AdvanceUntil(1));

  ASSERT_TRUE(banner.Tap());
  EXPECT_EQ(AdNetwork::ShowingAd()->format, sdk::ads::AdFormat::Banner);
  ASSERT_TRUE(recorder.AdvanceUntil(2));
  AdNetwork::CloseShowingAd();
  ASSERT_TRUE(recorder.AdvanceUntil(3));

  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening", "closed"));
  EXPECT_TRUE(banner.IsLoaded()) << "a banner stays up after a tap";
}

TEST_F(BannerViewTest, DestroyedBannerRaisesNothingAndLeavesTheScreen) {
  BannerView banner("unit-b", AdSize::AnchoredAdaptiveFullWidth(540), AdPosition::Bottom);
  Record(banner);
  banner.LoadAd({});
  ASSERT_TRUE(recorder.AdvanceUntil(1));
  ASSERT_TRUE(banner.Tap());
  ASSERT_TRUE(recorder.AdvanceUntil(2));
  banner.Destroy();

  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
  EXPECT_FALSE(AdNetwork::CloseShowingAd());
  // Gives a "closed" event that was still due its chance to arrive, so the check of the names
  // below would catch it.
  AdNetwork::RaiseDueEvents();
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening"));
  EXPECT_FALSE(banner.IsLoaded());
}

TEST_F(BannerViewTest, BannerDestroyedDuringItsLoadRaisesNothing) {
  BannerView banner("unit-b", AdSize::AnchoredAdaptiveFullWidth(540), AdPosition::Bottom);
  // Replaces the fixture's 10 ms, and must come before LoadAd for this load to use it.
  AdNetwork::Configure({.loadLatency = 50ms});  // far longer than the gap between the two calls
  Record(banner);
  banner.LoadAd({});
  banner.Destroy();

  // 80 ms is past the 50 ms latency, so a load that outlived Destroy would have reported by now.
  sdk::Tasks().Advance(0.08);
  EXPECT_THAT(recorder.Names(), IsEmpty());
}

}  // namespace
