// The ad layer's canvases in a plain engine scene: what shows when, what it says, and where a
// press goes.
#include "sdk/ads/ad_layer.h"

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/ui_hit_test.h"
#include "sdk/ads/ad_network.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/interstitial_ad.h"
#include "sdk/ads/rewarded_ad.h"
#include "sdk/task_queue.h"
#include "support/engine_test.h"
#include "support/sdk_support.h"

namespace {

using sdk::ads::AdLayer;
using sdk::ads::AdNetwork;

// Runs the layer in a scene whose frames are stepped by hand. gameTaps counts the presses that
// reach a handler standing in for the game, which tells a press the ad keeps from one it shares.
class AdLayerTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    engine.SetScreenSize({540.0f, 960.0f});
    layer = &scene().CreateObject("Ads").Add<AdLayer>();
    layer->look = {.title = "Game", .headline = "Play it", .rewardedHeadline = "Earn", .action = "GO", .bannerText = "Banner line"};
    engine.Touch().onFingerDown.Add(engine::HandlerKey{this}, [this](const input::Finger&) { ++gameTaps; });
    Frames(1);
  }
  // Loads the ad on the task queue and lets the layer see the result.
  template <class Ad>
  void Load(Ad& ad) {
    ad.LoadAd({});
    sdk::Tasks().RunDue();
    Frames(1);
  }
  // An empty reference counts as not shown, so tests may ask before the layer has made the canvas.
  bool On(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->object().IsOnInTree(); }
  std::string TextOf(const char* name) {
    for (engine::SceneObject* object : scene().Objects())
      if (object->Name() == name && object->IsOnInTree())
        if (const auto* label = object->Find<engine::TextLabel>()) return label->text;
    return "<none>";
  }

  // Made without a latency, so a load is due at once and Load can finish it with RunDue, without
  // moving the clock.
  services_testing::AdNetworkScope ads;
  AdLayer* layer = nullptr;
  int gameTaps = 0;
};

TEST_F(AdLayerTest, TheBannerStripShowsWhileItsBannerIsUpAtTheBannersProportion) {
  EXPECT_FALSE(On(layer->BannerCanvas()));
  auto banner = std::make_unique<sdk::ads::BannerView>("b", sdk::ads::AdSize{540, 84}, sdk::ads::AdPosition::Bottom);
  Load(*banner);
  ASSERT_TRUE(On(layer->BannerCanvas()));
  EXPECT_EQ(TextOf("Banner Line"), "Banner line");
  const engine::SceneObject* strip = scene().FindByName("Banner Strip");
  // The rectangle is in canvas units, 1080 across a screen of 540 pixels, so a banner 84 pixels
  // high must measure 168.
  const engine::Rect rect = engine::CanvasRectOf(*strip, engine::CanvasSizeFor(*layer->BannerCanvas(), engine.ScreenSize()));
  EXPECT_FLOAT_EQ(rect.min.y, 0.0f) << "along the bottom";
  EXPECT_NEAR(rect.Size().y, 84.0f * 1080.0f / 540.0f, 1e-3f) << "canvas pixels, 1080 wide";
  EXPECT_FLOAT_EQ(rect.Size().x, 1080.0f);
  EXPECT_FALSE(On(layer->HouseAdCanvas()));

  banner.reset();  // the game drops its banner: the strip goes
  Frames(1);
  EXPECT_FALSE(On(layer->BannerCanvas()));
}

TEST_F(AdLayerTest, APressOnTheBannerStripOpensItsHouseAdAndTheGameHearsItToo) {
  sdk::ads::BannerView banner("b", sdk::ads::AdSize{540, 84}, sdk::ads::AdPosition::Bottom);
  Load(banner);
  ASSERT_TRUE(On(layer->BannerCanvas()));

  engine.Touch().QueuePress({270.0f, 480.0f});  // above the strip: the game's alone
  Frames(1);
  EXPECT_FALSE(AdNetwork::ShowingAd().has_value());
  EXPECT_EQ(gameTaps, 1);

  engine.Touch().QueuePress({270.0f, 40.0f});  // on the strip, 84 pixels high along the bottom
  Frames(1);
  const std::optional<sdk::ads::ShownAd> shown = AdNetwork::ShowingAd();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->format, sdk::ads::AdFormat::Banner);
  EXPECT_EQ(shown->adUnitId, "b");
  EXPECT_TRUE(On(layer->HouseAdCanvas()));
  EXPECT_EQ(TextOf("Headline"), "Play it");
  // The strip does not swallow the press: the same touch opened the house ad and raised the game's
  // count from 1 to 2. The full-screen ad differs, as its own test shows.
  EXPECT_EQ(gameTaps, 2);
}

TEST_F(AdLayerTest, TheHouseAdSaysWhatTheGameSetsForEachFormat) {
  sdk::ads::InterstitialAd interstitial("i");
  Load(interstitial);
  interstitial.Show();
  Frames(1);
  ASSERT_TRUE(On(layer->HouseAdCanvas()));
  EXPECT_EQ(TextOf("Title"), "Game");
  EXPECT_EQ(TextOf("Headline"), "Play it");
  EXPECT_EQ(TextOf("Caption"), "GO");
  // The interstitial has to go before the rewarded ad is shown, since the network refuses a second
  // ad while one is on screen.
  AdNetwork::CloseShowingAd();
  Frames(1);
  EXPECT_FALSE(On(layer->HouseAdCanvas()));

  sdk::ads::RewardedAd rewarded("r");
  Load(rewarded);
  rewarded.Show();
  Frames(1);
  EXPECT_EQ(TextOf("Headline"), "Earn");
}

TEST_F(AdLayerTest, APressAnywhereOnTheHouseAdClosesItAndTheGameHearsNothing) {
  sdk::ads::InterstitialAd ad("i");
  Load(ad);
  ad.Show();
  Frames(1);
  // Neither point is on the close control, which the checks below place beyond x = 864 and y =
  // 1632 on the canvas, or 432 and 816 in screen pixels. A press that closes the ad here therefore
  // shows that the whole surface reacts.
  for (const glm::vec2 press : {glm::vec2(10.0f, 10.0f), glm::vec2(270.0f, 480.0f)}) {
    ASSERT_TRUE(AdNetwork::ShowingAd());
    // Asked while the ad is still up; once the frame below has run, the ad is gone and would no
    // longer take the press.
    EXPECT_TRUE(engine::TargetOfPress(scene(), press, engine.ScreenSize()).taken);
    engine.Touch().QueuePress(press);
    Frames(1);
    EXPECT_FALSE(AdNetwork::ShowingAd()) << "a press at " << press.x << "," << press.y;
    // A show uses up its load, so the ad is loaded afresh for the next press. The last pass leaves
    // it on screen, which the close control's measurements below rely on.
    Load(ad);
    ad.Show();
    Frames(1);
  }
  EXPECT_EQ(gameTaps, 0);

  // Its close control sits in the top-right corner, where a thumb finds it.
  const engine::Button* close = layer->CloseButton().Get();
  ASSERT_NE(close, nullptr);
  const engine::Rect rect = engine::CanvasRectOf(close->object(), engine::CanvasSizeFor(*layer->HouseAdCanvas(), engine.ScreenSize()));
  EXPECT_GT(rect.min.x, 1080.0f * 0.8f);
  EXPECT_GT(rect.min.y, 1920.0f * 0.85f);

  // Closed by call rather than by a press, so the next press is the first that can reach the game
  // and the count must be exactly 1.
  AdNetwork::CloseShowingAd();
  Frames(1);
  engine.Touch().QueuePress({270.0f, 480.0f});
  Frames(1);
  EXPECT_EQ(gameTaps, 1) << "with the ad gone, presses are the game's again";
}

}  // namespace
