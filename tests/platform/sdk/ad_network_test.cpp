/*
 * Takes ads through load, show and close on the task queue's clock and checks which events come
 * out, in what order and when. Record hooks an ad's events to one CallRecorder, so the number
 * given to AdvanceUntil is a running total for the test, not a count of new calls. An ad must
 * finish loading before Show can put it up, and each successful show uses up that load. What is on
 * screen belongs to the network rather than to an ad object, so tests read and close it through
 * AdNetwork.
 */
#include "sdk/ads/ad_network.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "call_recorder.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/task_queue.h"
#include "support/sdk_support.h"

namespace {

using namespace std::chrono_literals;
using sdk::ads::AdError;
using sdk::ads::AdFormat;
using sdk::ads::AdNetwork;
using sdk::ads::AdObject;
using sdk::ads::InterstitialAd;
using sdk::ads::Reward;
using sdk::ads::RewardedAd;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr auto kLatency = 20ms;

class AdNetworkTest : public ::testing::Test {
 protected:
  engine::HandlerKey Key() { return {&recorder, {}}; }

  void Record(AdObject& ad) {
    ad.OnAdLoaded().Add(Key(), recorder.Recording("loaded"));
    ad.OnAdFailedToLoad().Add(Key(), [this](const AdError& e) { recorder.Record("failed-to-load: " + e.message); });
    ad.OnAdOpening().Add(Key(), recorder.Recording("opening"));
    ad.OnAdClosed().Add(Key(), recorder.Recording("closed"));
  }

  void Record(RewardedAd& ad) {
    // The cast picks the overload for the base class; without it this call would choose itself and
    // recurse without end.
    Record(static_cast<AdObject&>(ad));
    ad.OnAdFailedToShow().Add(Key(), [this](const AdError& e) { recorder.Record("failed-to-show: " + e.message); });
    ad.OnUserEarnedReward().Add(Key(), [this](const Reward& reward) {
      // The cast drops the decimals std::to_string prints for a floating-point amount, so the text
      // reads "reward: 10 coins".
      recorder.Record("reward: " + std::to_string(static_cast<int>(reward.amount)) + " " + reward.type);
    });
  }

  // Loads ad and waits for its loaded event (the recorder's call number `calls`).
  void LoadAndWait(AdObject& ad, std::size_t calls = 1) {
    ad.LoadAd({});
    // The ad must have been passed to Record first, because this waits for recorded calls. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(recorder.AdvanceUntil(calls));
    ASSERT_TRUE(ad.IsLoaded());
  }

  sdk::testing::CallRecorder recorder;
  services_testing::AdNetworkScope ads{kLatency};  // after the recorder, so what it raises on teardown still finds it
};

TEST_F(AdNetworkTest, LoadFinishesAfterTheLatencyOnTheTaskQueuesClock) {
  InterstitialAd ad("unit-i");
  Record(ad);
  const double started = sdk::Tasks().Now();
  ad.LoadAd({});
  // Half of 20 ms, so the load is under way but must not have finished.
  sdk::Tasks().Advance(sdk::testing::Seconds(kLatency) / 2);
  EXPECT_FALSE(ad.IsLoaded()) << "not before the latency";
  EXPECT_THAT(recorder.Names(), IsEmpty());

  ASSERT_TRUE(recorder.AdvanceUntil(1));
  const auto call = recorder.Calls().front();
  EXPECT_EQ(call.name, "loaded");
  EXPECT_GE(call.at - started, sdk::testing::Seconds(kLatency) - 1e-9);
  // The event may come up to one 60 Hz frame late, so it has to fall between 20 ms and about 36.7
  // ms after the load; the 1e-9 above absorbs rounding.
  EXPECT_LT(call.at - started, sdk::testing::Seconds(kLatency) + 1.0 / 60.0);
  EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdNetworkTest, FailModeRaisesFailedToLoadAndNeverLoads) {
  // Fields not named here take their defaults, so the latency is given again next to the failure
  // switch.
  AdNetwork::Configure({.loadLatency = kLatency, .loadsFail = true});
  InterstitialAd interstitial("unit-i");
  RewardedAd rewarded("unit-r");
  Record(interstitial);
  Record(rewarded);
  interstitial.LoadAd({});
  rewarded.LoadAd({});

  ASSERT_TRUE(recorder.AdvanceUntil(2));
  // Gives any event still waiting a chance to come out, so that the exact list below would catch a
  // third one.
  AdNetwork::RaiseDueEvents();
  const std::string failure = "failed-to-load: No fill: the house ad network is set to fail loads";
  EXPECT_THAT(recorder.Names(), ElementsAre(failure, failure));
  EXPECT_FALSE(interstitial.IsLoaded());
  EXPECT_FALSE(rewarded.IsLoaded());
}

TEST_F(AdNetworkTest, LoadWhileOneIsInFlightIsIgnored) {
  engine::LogCapture log;
  InterstitialAd ad("unit-i");
  Record(ad);
  ad.LoadAd({});
  ad.LoadAd({});
  ASSERT_TRUE(recorder.AdvanceUntil(1));
  // Another 40 ms is time enough for the second load to finish, had it been accepted; a single
  // "loaded" shows that it was dropped.
  sdk::Tasks().Advance(2 * sdk::testing::Seconds(kLatency));
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded"));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(AdNetworkTest, ShownInterstitialStaysOnScreenUntilTheTap) {
  InterstitialAd ad("unit-i");
  Record(ad);
  LoadAndWait(ad);

  ad.Show();
  const std::optional<sdk::ads::ShownAd> shown = AdNetwork::ShowingAd();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->format, AdFormat::Interstitial);
  EXPECT_EQ(shown->adUnitId, "unit-i");
  EXPECT_FALSE(ad.IsLoaded()) << "one show per load";
  // The total of 2 is "loaded" plus "opening". The ad must still be up after that, as no closing
  // time is set here.
  ASSERT_TRUE(recorder.AdvanceUntil(2));
  EXPECT_TRUE(AdNetwork::ShowingAd().has_value());

  EXPECT_TRUE(AdNetwork::CloseShowingAd());
  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
  ASSERT_TRUE(recorder.AdvanceUntil(3));
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening", "closed"));
  EXPECT_FALSE(AdNetwork::CloseShowingAd()) << "nothing left to close";
}

TEST_F(AdNetworkTest, HeadlessShownAdClosesItselfAfterItsTime) {
  constexpr auto kAutoClose = 40ms;
  AdNetwork::Configure({.loadLatency = kLatency, .autoCloseAfter = kAutoClose});
  InterstitialAd ad("unit-i");
  Record(ad);
  LoadAndWait(ad);

  const double shownAt = sdk::Tasks().Now();
  ad.Show();
  // Nobody calls CloseShowingAd, so the third event can only come from the closing time set above.
  ASSERT_TRUE(recorder.AdvanceUntil(3));
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening", "closed"));
  EXPECT_GE(recorder.Calls().back().at - shownAt, sdk::testing::Seconds(kAutoClose) - 1e-9);
  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
}

TEST_F(AdNetworkTest, RewardedAdGrantsTheRewardBeforeItCloses) {
  RewardedAd ad("unit-r");
  Record(ad);
  LoadAndWait(ad);

  ad.Show();
  ASSERT_EQ(AdNetwork::ShowingAd()->format, AdFormat::Rewarded);
  ASSERT_TRUE(recorder.AdvanceUntil(2));
  AdNetwork::CloseShowingAd();

  // Closing brings two events, the reward and then "closed", which takes the total from 2 to 4.
  ASSERT_TRUE(recorder.AdvanceUntil(4));
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening", "reward: 10 coins", "closed"));
}

TEST_F(AdNetworkTest, RewardedShowBeforeLoadFailsToShow) {
  RewardedAd ad("unit-r");
  Record(ad);
  // A rewarded ad reports the refusal as an event, while an interstitial in the same state only
  // logs a warning, as the next test shows.
  ad.Show();

  ASSERT_TRUE(recorder.AdvanceUntil(1));
  EXPECT_THAT(recorder.Names(), ElementsAre("failed-to-show: The rewarded ad 'unit-r' is not loaded"));
  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
}

TEST_F(AdNetworkTest, InterstitialShowBeforeLoadShowsNothingAndWarns) {
  engine::LogCapture log;
  InterstitialAd ad("unit-i");
  Record(ad);
  ad.Show();
  // Without this, an empty list could just mean that the events had not been delivered yet.
  AdNetwork::RaiseDueEvents();

  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
  EXPECT_THAT(recorder.Names(), IsEmpty());
  EXPECT_TRUE(log.Contains("Ad network: interstitial not shown: The interstitial ad 'unit-i' is not loaded"));
}

TEST_F(AdNetworkTest, SecondAdCannotShowOverTheFirstAndKeepsItsLoad) {
  InterstitialAd first("unit-1");
  RewardedAd second("unit-2");
  Record(first);
  Record(second);
  first.LoadAd({});
  second.LoadAd({});
  ASSERT_TRUE(recorder.AdvanceUntil(2));

  first.Show();
  second.Show();
  EXPECT_EQ(AdNetwork::ShowingAd()->adUnitId, "unit-1");
  // Only a show that succeeds uses up the load, so the refused ad can still be shown later.
  EXPECT_TRUE(second.IsLoaded());
  // Two "loaded", one "opening" and one "failed-to-show" make 4; the check looks for the last by
  // content and leaves the order open.
  ASSERT_TRUE(recorder.AdvanceUntil(4));
  EXPECT_THAT(recorder.Names(), ::testing::Contains("failed-to-show: Another ad is on screen"));
}

TEST_F(AdNetworkTest, ShownAdStillClosesAfterItsHandleIsDropped) {
  auto ad = std::make_unique<InterstitialAd>("unit-i");
  Record(*ad);
  LoadAndWait(*ad);
  ad->Show();
  // The assignment destroys the ad that is on screen. The new one is never passed to Record, so
  // the "closed" below must come through the handlers of the destroyed ad.
  ad = std::make_unique<InterstitialAd>("unit-next");  // the game moves on to the next ad

  AdNetwork::CloseShowingAd();
  ASSERT_TRUE(recorder.AdvanceUntil(3));
  EXPECT_THAT(recorder.Names(), ElementsAre("loaded", "opening", "closed"));
}

TEST_F(AdNetworkTest, DroppedAdStopsLoading) {
  AdNetwork::Configure({.loadLatency = 50ms});  // far longer than the gap between load and drop
  auto ad = std::make_unique<InterstitialAd>("unit-i");
  Record(*ad);
  ad->LoadAd({});
  ad.reset();

  // 80 ms is well past the 50 ms latency, so a load that had survived its ad would have reported
  // by now.
  sdk::Tasks().Advance(0.08);
  EXPECT_THAT(recorder.Names(), IsEmpty());
}

TEST_F(AdNetworkTest, QueuedHandlersRunOnlyWhenTheMainThreadQueueDrains) {
  engine::MainThreadQueue queue;
  sdk::testing::CallRecorder mainThread;
  InterstitialAd ad("unit-i");
  ad.OnAdLoaded().AddThrough(queue, {&mainThread, {}}, mainThread.Recording("loaded"));
  // The same event also gets a direct handler, so LoadAndWait can tell that it was raised while
  // the queued handler has yet to run.
  Record(ad);

  LoadAndWait(ad);
  EXPECT_THAT(mainThread.Names(), IsEmpty());

  queue.Drain();
  EXPECT_THAT(mainThread.Names(), ElementsAre("loaded"));
}

}  // namespace
