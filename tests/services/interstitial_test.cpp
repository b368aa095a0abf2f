// The interstitial after a sale: loaded, at least 45 s of game time since the start or the last
// close, the game standing still while it is up, and a failed load that is never retried.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/core/singleton_scene.h"
#include "sdk/ads/ad_network.h"
#include "services/ad_interstitial.h"
#include "services/ad_rewarded.h"
#include "services/service_advertisement.h"
#include "support/case_name.h"
#include "support/engine_test.h"
#include "support/sdk_support.h"

namespace {

using services_testing::AdNetworkScope;
using services_testing::AnalyticsCapture;
using services_testing::DeliverAdEvents;
using vesk::framework::core::ServiceAdvertisement;
using vesk::framework::core::SingletonScene;

class InterstitialTest : public test_support::EngineTest {
 protected:
  // The flag has to arrive through the constructor because the ad network scope is built here,
  // before Place starts a component that loads.
  explicit InterstitialTest(bool loadsFail = false) : ads(loadsFail), singletonScene(scene()) {}

  // The service and its interstitial, started and with their first load delivered.
  void Place() {
    service = &scene().CreateObject("ServiceAdvertisement").Add<ServiceAdvertisement>();
    interstitial = &scene().CreateObject("AdInterstitial").Add<AdInterstitial>();
    service->adInterstitial = *interstitial;
    Frames(1);
    startedAt = GameTime();  // the interstitial's first frame: where it started
    DeliverAdEvents(engine);
  }

  double GameTime() const { return engine.GetTime().GameSeconds(); }
  float TimeScale() const { return engine.GetTime().TimeScale(); }
  // interTimer is static and holds a game time, not a duration, so the elapsed time is a
  // difference.
  double SinceTimerReset() const { return GameTime() - AdInterstitial::interTimer; }

  // Frames until the game's clock reads exactly `gameTime`.
  void RunUntilGameTime(double gameTime) {
    const double left = gameTime - GameTime();
    const int frames = std::max(1, static_cast<int>(std::ceil(left / 0.25)));
    Frames(frames, left / frames);
  }
  // Frames until exactly `seconds` of game time have passed since the timer's last reset.
  void RunUntilSinceReset(double seconds) { RunUntilGameTime(AdInterstitial::interTimer + seconds); }

  bool InterstitialOnScreen() const {
    const auto shown = sdk::ads::AdNetwork::ShowingAd();
    return shown && shown->format == sdk::ads::AdFormat::Interstitial;
  }

  // The player's tap on the house ad, and the close coming in.
  void CloseAd() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(sdk::ads::AdNetwork::CloseShowingAd());
    DeliverAdEvents(engine);
  }

  AdNetworkScope ads;
  SingletonScene::Scope singletonScene;
  AnalyticsCapture analytics;
  ServiceAdvertisement* service = nullptr;
  AdInterstitial* interstitial = nullptr;
  double startedAt = 0.0;
};

struct CoolDownCase {
  const char* name;
  double secondsSinceStart;
  bool shows;
  friend void PrintTo(const CoolDownCase& c, std::ostream* out) { *out << c.name; }
};

class InterstitialCoolDownTest : public InterstitialTest, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(InterstitialCoolDownTest, ShowsOnlyOnceTheCoolDownHasPassedSinceTheStart) {
  // The game has run a while before the component starts: its cool-down counts from its own start,
  // measured here on the game's clock, not on the timer under test.
  Frames(600);
  Place();
  ASSERT_TRUE(log.Contains("HandleAdLoaded event received"));
  RunUntilGameTime(startedAt + GetParam().secondsSinceStart);
  service->ShowInter();
  EXPECT_EQ(InterstitialOnScreen(), GetParam().shows);
  EXPECT_EQ(TimeScale(), GetParam().shows ? 0.0f : 1.0f);
  EXPECT_EQ(log.Contains("reklam showed"), GetParam().shows);
  const std::vector<std::string> ids = analytics.Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "Interstitial:Showed"), GetParam().shows ? 1 : 0);
}

// 44.9 and 45.0 pin the limit from both sides and show that it is inclusive.
INSTANTIATE_TEST_SUITE_P(AtTheEdge, InterstitialCoolDownTest,
                         ::testing::Values(CoolDownCase{"JustBefore", 44.9, false}, CoolDownCase{"Exactly", 45.0, true},
                                           CoolDownCase{"Later", 120.0, true}),
                         test_support::CaseName{});

TEST_F(InterstitialTest, GameTimeStandsStillWhileShownAndTheCloseRestartsTheCoolDown) {
  Place();
  RunUntilSinceReset(45.0);
  service->ShowInter();
  ASSERT_TRUE(InterstitialOnScreen());
  // Taken after the ad is up. Frames go on running at a time scale of 0, so game time must stay
  // exactly equal, with no tolerance.
  const double shownAt = GameTime();
  Frames(300);  // five seconds of watching
  EXPECT_EQ(GameTime(), shownAt);

  CloseAd();
  EXPECT_EQ(TimeScale(), 1.0f);
  // The close stamps the timer with the current game time, which has not moved since the ad
  // opened. The time spent watching therefore does not count towards the next 45 seconds.
  EXPECT_EQ(AdInterstitial::interTimer, shownAt);
  EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
  EXPECT_EQ(log.CountOf("HandleAdLoaded event received"), 2);  // the next one loaded while this one was up

  RunUntilSinceReset(44.9);
  EXPECT_FALSE(interstitial->ShowInter());
  RunUntilSinceReset(45.0);
  EXPECT_TRUE(interstitial->ShowInter());
}

TEST_F(InterstitialTest, TheCloseSetsTheGameRunningWhateverTheScaleWas) {
  Place();
  RunUntilSinceReset(45.0);
  service->ShowInter();
  ASSERT_EQ(TimeScale(), 0.0f);
  // Changed while the ad is up, so a close that left the scale alone would end at 0.5.
  engine.GetTime().SetTimeScale(0.5f);
  CloseAd();
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(InterstitialTest, WithAnotherFullScreenAdUpNoneIsShownAndTheGameKeepsRunning) {
  Place();
  auto& rewarded = scene().CreateObject("AdRewarded").Add<AdRewarded>();
  Frames(1);
  DeliverAdEvents(engine);
  rewarded.ShowRewarded();
  ASSERT_TRUE(sdk::ads::AdNetwork::ShowingAd().has_value());
  // 60 seconds is past the cool-down, so only the rewarded ad on screen can be what holds the
  // interstitial back. It also shows that a rewarded ad does not stop game time.
  RunUntilSinceReset(60.0);
  service->ShowInter();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(log.Contains("reklam showed"));
  // Closes the rewarded ad. The interstitial can follow at once because this close does not
  // restart its cool-down.
  CloseAd();
  service->ShowInter();  // the same interstitial is still loaded and shows now
  EXPECT_TRUE(InterstitialOnScreen());
}

TEST_F(InterstitialTest, AServiceWithoutAnInterstitialShowsNothing) {
  // adInterstitial is left unset on purpose: the request has to return without stopping the game.
  service = &scene().CreateObject("ServiceAdvertisement").Add<ServiceAdvertisement>();
  Frames(1);
  service->ShowInter();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(sdk::ads::AdNetwork::ShowingAd().has_value());
}

class FailedInterstitialTest : public InterstitialTest {
 protected:
  FailedInterstitialTest() : InterstitialTest(true) {}
};

TEST_F(FailedInterstitialTest, IsReportedOnceNeverRetriedAndNeverShown) {
  Place();
  EXPECT_EQ(analytics.Ids(), std::vector<std::string>{"Interstitial:NotLoaded"});
  EXPECT_FALSE(log.Contains("HandleAdLoaded event received"));
  // No ad is shown or closed in between, so the targets count from one reset and the waits are 45,
  // then 55, then 300 seconds. Events are delivered each time so that a retry would come to light.
  for (double seconds : {45.0, 100.0, 400.0}) {
    RunUntilSinceReset(seconds);
    DeliverAdEvents(engine);
    service->ShowInter();
    EXPECT_EQ(TimeScale(), 1.0f) << seconds;
  }
  // Asks the interstitial directly, past the service, to see its own refusal.
  EXPECT_FALSE(interstitial->ShowInter());
  EXPECT_EQ(analytics.Ids(), std::vector<std::string>{"Interstitial:NotLoaded"});
}

}  // namespace
