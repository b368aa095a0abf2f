// The sale of all balls: the cash, the end of the play, the three analytics events of the level
// that ends, the level raised, and the sell button that only opens above the ball cap.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/ball.h"
#include "gameplay/rope.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/stored_keys.h"
#include "scenes/rope_palette.h"
#include "sdk/ads/ad_network.h"
#include "services/ad_interstitial.h"
#include "support/game_test.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

class SaleTest : public ShopTest {
 protected:
  // A play with balls enough to sell, at the stored level.
  void PlayToASale(int level) {
    Launch();
    prefs().SetInt(keys::kLevel, level);
    ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls && manager().currentRopeId > 0; }));
  }
};

TEST_F(SaleTest, AddsTheBallsCashAndSendsTheEndingLevelsEventsThenRaisesTheLevel) {
  PlayToASale(7);
  const std::int32_t cash = balls().CalculateBallToCash();
  const std::int32_t countValue = balls().totalBallCountValue;
  const int ropeId = manager().currentRopeId;
  ASSERT_GT(cash, 0);
  ui().SellBall();

  EXPECT_EQ(ui().TotalCash(), cash);
  EXPECT_EQ(prefs().GetInt(keys::kTotalCash), cash);
  EXPECT_EQ(ui().currencyText->text, std::to_string(cash));
  EXPECT_TRUE(log.Contains("TotalCash" + std::to_string(cash)));
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 8);
  EXPECT_EQ(ui().Sales(), 1);

  const std::vector<nlohmann::json> lines = analytics.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "progression");
  EXPECT_EQ(lines[0]["status"], "complete");
  EXPECT_EQ(lines[0]["id"], "LevelID 00007");
  EXPECT_TRUE(lines[0]["value"].is_null());
  EXPECT_EQ(lines[1]["kind"], "design");
  EXPECT_EQ(lines[1]["id"], "LevelID:Rope Value:00007");
  EXPECT_EQ(lines[1]["value"], static_cast<double>(ropeId));
  EXPECT_EQ(lines[2]["id"], "LevelID:Ball Value:00007");
  EXPECT_EQ(lines[2]["value"], static_cast<double>(countValue));
}

// Two plays and their sales: the first before the interstitial's cool-down has passed (the game
// runs on), the second after it (the game stands still under the ad until it is closed). Each
// sale resets the play, and the next play starts from the top on a whole fresh stack, its count
// at 0 until a ball touches it.
TEST_F(SaleTest, ASaleResetsThePlayShowsTheInterstitialWhenDueAndAFreshStackFollows) {
  Launch();
  struct SaleCase {
    const char* name;
    double sinceCoolDownStart;
    bool interstitial;
  };
  const SaleCase sales[] = {{"early", 0.0, false}, {"after the cool-down", static_cast<double>(AdInterstitial::interCooldown), true}};
  const auto palette = scenes::RopePalette().ropeGradientColorList;
  RopeSpawner& ropeSpawner = Only<RopeSpawner>();
  for (const SaleCase& sale : sales) {
    SCOPED_TRACE(sale.name);
    const std::int64_t cutsBefore = manager().TearCount();
    ASSERT_TRUE(TapUntil(
        [&] {
          return manager().canSellBalls && manager().TearCount() >= cutsBefore + 4 &&
                 eng().GetTime().GameSeconds() - AdInterstitial::interTimer >= sale.sinceCoolDownStart;
        },
        60 * 90));
    ASSERT_GT(ropeSpawner.TotalRopeCount(), 3);
    balls().sellButtonAnimation = true;
    eng().GetTime().SetTimeScale(0.5f);
    ASSERT_TRUE(Press(ui().sellButton));

    EXPECT_TRUE(manager().ropes.empty());
    EXPECT_EQ(manager().cutRopeCount, 0);
    EXPECT_EQ(manager().ballCountLimit, 0);
    EXPECT_FALSE(manager().canCountBallValue);
    EXPECT_TRUE(manager().canCheckRopeCollision);
    EXPECT_FALSE(manager().canSellBalls);
    EXPECT_TRUE(balls().balls.empty());
    EXPECT_EQ(balls().totalBallCountValue, 0);
    EXPECT_FALSE(balls().sellButtonAnimation);
    EXPECT_EQ(ropeSpawner.TotalRopeCount(), 0);
    EXPECT_EQ(ropeSpawner.ropeYOffset, 0);
    EXPECT_EQ(ropeSpawner.ropeMainColorChangeCount, 0);
    EXPECT_EQ(ropeSpawner.ropeGradientColorChangeCount, 0);
    const auto shown = sdk::ads::AdNetwork::ShowingAd();
    ASSERT_EQ(shown.has_value(), sale.interstitial);
    if (sale.interstitial) {
      EXPECT_EQ(shown->format, sdk::ads::AdFormat::Interstitial);
      EXPECT_EQ(eng().GetTime().TimeScale(), 0.0f);
      Frames(120);  // the ad is up: nothing moves
      EXPECT_TRUE(manager().ropes.empty());
      ASSERT_TRUE(sdk::ads::AdNetwork::CloseShowingAd());
      services_testing::DeliverAdEvents(eng());
    }
    EXPECT_EQ(eng().GetTime().TimeScale(), 1.0f);

    // Until the first touch of the next play its count stays at 0.
    bool countStayedAtZero = true;
    ASSERT_TRUE(TapUntil(
        [&] {
          if (manager().ballCountLimit > 0) return true;
          countStayedAtZero = countStayedAtZero && balls().totalBallCountValue == 0;
          return false;
        },
        600));
    EXPECT_TRUE(countStayedAtZero) << "the count starts afresh with the next play";
    ASSERT_EQ(manager().ropes.size(), 3u) << "the next play starts on the whole stack";
    for (std::size_t i = 0; i < 3; ++i) {
      const Rope& rope = *manager().ropes[i]->object().Find<Rope>();
      EXPECT_EQ(rope.iD, static_cast<int>(i) + 1);
      EXPECT_FLOAT_EQ(manager().ropes[i]->transform().Position().y, ropeSpawner.leftSpawnPoint->Position().y - 3.0f * static_cast<float>(i + 1));
    }
    const auto baseColor = [&](std::size_t i) {
      return manager().ropes[i]->object().Find<Rope>()->meshRenderer->DrawMaterial()->GetColor("_BaseColor");
    };
    EXPECT_EQ(baseColor(0), palette[0].ropeGradientColors[0]) << "the colour schedule starts again";
    EXPECT_EQ(baseColor(2), palette[0].ropeGradientColors[1]);
    const std::int64_t cutsOfThePlay = manager().TearCount();
    ASSERT_TRUE(TapUntil([&] { return manager().TearCount() > cutsOfThePlay; }));
    EXPECT_EQ(manager().ropes.back()->object().Find<Rope>()->iD, 4) << "the rope count starts again";
  }
  EXPECT_EQ(ui().Sales(), 2);
}

// The heaviest kind tears rope 1 at its first touch. Play after play must still start on the
// whole stack and keep it, also when sold balls brush the sold ropes on their way up.
TEST_F(SaleTest, EveryPlayStartsOnAFullStackAndTheShaftNeverEmpties) {
  Launch();
  prefs().SetInt(keys::kBallMassId, BallSpawner::kLastBallKind);
  for (int play = 0; play < 4; ++play) {
    SCOPED_TRACE(play);
    const std::int64_t cutsBefore = manager().TearCount();
    std::size_t fewestRopes = SIZE_MAX;
    ASSERT_TRUE(TapUntil([&] {
      // From the play's first touch on rope 1 until its sale.
      if (manager().ballCountLimit > 0) fewestRopes = std::min(fewestRopes, manager().ropes.size());
      return manager().canSellBalls && manager().TearCount() >= cutsBefore + 4;
    }));
    EXPECT_EQ(fewestRopes, 3u);
    ASSERT_EQ(manager().Tears().RopeIds().at(static_cast<std::size_t>(cutsBefore - manager().Tears().Dropped())), 1) << "each play tears from rope 1";
    ui().SellBall();
  }
}

// Past the cap the stream waits ten seconds a ball. A sale there must not leave the next play
// waiting out that wait: once the fresh stack is up, balls come as in a fresh play, within one
// interval of the stream, at the tapped rate when the player taps.
TEST_F(SaleTest, ASalePastTheCapStartsTheStreamAsAFreshPlayDoes) {
  Launch();
  Frames(1);
  const double interval = 1.0 / static_cast<double>(balls().defaultSpawnSpeed);
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() > balls().BallCap(); }, 60 * 60));
  Frames(30);  // well into a slow wait
  ASSERT_FLOAT_EQ(balls().spawnSpeed, balls().slowSpawnSpeed);
  ui().SellBall();
  ASSERT_TRUE(TapUntil([&] { return manager().canSpawnBalls; }, 60 * 5)) << "the fresh stack is up";
  const double mayRun = eng().GetTime().GameSeconds();
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() > 0; }, 60 * 12));
  EXPECT_LE(eng().GetTime().GameSeconds() - mayRun, interval + 2 * test_support::kFrame) << "the first ball after the sale";
  const double firstBall = eng().GetTime().GameSeconds();
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() >= 16; }, 60 * 12));
  EXPECT_LT(eng().GetTime().GameSeconds() - firstBall, 1.2) << "then the tapped stream's fifteen a second";
}

TEST_F(SaleTest, ASellPressWhileSellingIsNotAllowedOnlyDisablesTheButton) {
  Launch();
  Frames(2);
  manager().canSellBalls = false;
  ui().SellBall();
  EXPECT_FALSE(ui().sellButton->acceptsPresses);
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 1);
  EXPECT_TRUE(analytics.Lines().empty());
  EXPECT_EQ(ui().Sales(), 0);
}

TEST_F(SaleTest, APressOnTheSellButtonSellsThroughItsClick) {
  PlayToASale(1);
  Frames(1);  // the refresh makes the button available
  ASSERT_TRUE(ui().sellButton->acceptsPresses);
  EXPECT_TRUE(Press(ui().sellButton));
  EXPECT_EQ(ui().Sales(), 1);
  EXPECT_EQ(prefs().GetInt(keys::kLevel), 2);
}

TEST_F(SaleTest, TheSellButtonOpensAboveTheBallCapAndClosesAfterTheSale) {
  PlayToASale(1);
  engine::Animator& animator = *ui().sellButtonAnimator;
  Frames(1);
  EXPECT_EQ(animator.state, "Closed");
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() > balls().BallCap(); }));
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    EXPECT_EQ(animator.state, "Open") << frame;  // stays open: no stale trigger flips it back
  }
  ui().SellBall();
  Frames(1);
  EXPECT_EQ(animator.state, "Closed");
}

TEST_F(SaleTest, TheBallCornerFillRunsOncePerSpawnIntervalWhileBallsMayBeSpawned) {
  Launch();
  ASSERT_TRUE(TapUntil([&] { return manager().canSpawnBalls; }, 600));
  Frames(60);  // past the tap's fast stream: one spawn rate from here
  engine::Image& fill = *ui().ballCornerFillImage;
  const int ballsBefore = balls().LiveBallCount();
  float highest = 0.0f;
  int wraps = 0;
  for (int frame = 0; frame < 120; ++frame) {
    const float before = fill.fillShare;
    Frames(1);
    highest = std::max(highest, fill.fillShare);
    wraps += fill.fillShare < before ? 1 : 0;
    EXPECT_GE(fill.fillShare, 0.0f);
    EXPECT_LE(fill.fillShare, 1.0f);
  }
  EXPECT_EQ(highest, 1.0f);
  // The ring goes round about as often as a ball comes.
  EXPECT_NEAR(wraps, balls().LiveBallCount() - ballsBefore, 1);
  manager().canSpawnBalls = false;
  Frames(1);
  EXPECT_EQ(fill.fillShare, 0.0f);
  EXPECT_EQ(ui().ballCountText->text, std::to_string(balls().totalBallCountValue));
}

}  // namespace
}  // namespace shop_testing
