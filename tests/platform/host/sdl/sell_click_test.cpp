// Mouse clicks pushed into the real game through the SDL host: on the sell button it sells (the
// cash rises and the balls fly off), beside the buttons it is a tap, and on the house ad it
// closes the ad and is no tap for the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "host_fixture.h"
#include "program/game_controls.h"
#include "scenes/play_area.h"
#include "sdk/ads/ad_network.h"
#include "sdk/ads/interstitial_ad.h"
#include "ui/ui_settings.h"

namespace host_testing {
namespace {

constexpr int kMaxFramesToSellable = 60 * 30;
constexpr int kSellFlightFrames = 60 * 4;  // the flight takes 2.1 s

class SellClickTest : public GameHostTest {};

TEST_F(SellClickTest, APushedClickOnTheSellButtonSells) {
  engine::Button* sell = program::SellButton(scene());
  ASSERT_NE(sell, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Play().canSellBalls && sell->acceptsPresses && Balls().LiveBallCount() >= 10; },
                          kMaxFramesToSellable));
  const std::int32_t cash = Shop().TotalCash();
  const std::optional<glm::vec2> centre = program::ScreenCentreOf(*sell, engine->ScreenSize());
  ASSERT_TRUE(centre);
  ClickAtPress(*centre);
  Frames(1);

  EXPECT_EQ(Shop().Sales(), 1);
  EXPECT_GT(Shop().TotalCash(), cash);
  EXPECT_TRUE(FramesUntil([&] { return Balls().LiveBallCount() == 0; }, kSellFlightFrames));
}

TEST_F(SellClickTest, AClickBesideTheButtonsIsATapThatSellsNothing) {
  // Selling is open, so a sale that did not happen was not for want of balls.
  ASSERT_TRUE(FramesUntil([&] { return Play().canSellBalls && Balls().LiveBallCount() >= 10; }, kMaxFramesToSellable));
  ClickAtPress(scenes::PlayAreaPoint(engine->ScreenSize()));
  Frames(1);
  EXPECT_EQ(Shop().Sales(), 0);
  EXPECT_FLOAT_EQ(Balls().spawnSpeed, static_cast<float>(Balls().increaseSpawnSpeed));  // the tap speeds the stream
}

TEST_F(SellClickTest, AClickOnTheHouseAdClosesItAndIsNoTapForTheGame) {
  sdk::ads::InterstitialAd ad("host-test");
  ad.LoadAd({});
  ASSERT_TRUE(FramesUntil([&] { return ad.IsLoaded(); }, 60));
  ad.Show();
  Frames(1);
  ASSERT_TRUE(sdk::ads::AdNetwork::ShowingAd());
  const float calm = Balls().spawnSpeed;

  ClickAtPress(scenes::PlayAreaPoint(engine->ScreenSize()));
  Frames(1);
  EXPECT_FALSE(sdk::ads::AdNetwork::ShowingAd());
  EXPECT_FLOAT_EQ(Balls().spawnSpeed, calm) << "the press was the ad's";
  // With the ad gone, the next click is the game's again.
  ClickAtPress(scenes::PlayAreaPoint(engine->ScreenSize()));
  Frames(1);
  EXPECT_FLOAT_EQ(Balls().spawnSpeed, static_cast<float>(Balls().increaseSpawnSpeed));
}

}  // namespace
}  // namespace host_testing
