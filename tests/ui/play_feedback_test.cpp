// What the game scene shows a player around the play, without changing it: the first-play hint
// (once), the income per ball on the income button, and the moment of a tear (a shake of the
// picture and "+3 M" by the depth label).
#include <string>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "gameplay/ball.h"
#include "gameplay/high_score.h"
#include "gameplay/stored_keys.h"
#include "gfx/camera_math.h"
#include "support/game_test.h"
#include "support/temp_folder.h"
#include "ui/first_play_hint.h"
#include "ui/income_per_ball_text.h"
#include "ui/tear_feedback.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// Runs the real game scene frame by frame and reads the hint, the income label and the tear
// effects through the scene's own components. Time passes only by ticking, so durations are
// written as frame counts at the fixture's fixed step. A test that needs a saved state seeds the
// store between Launch() and the first frame. Balls and tears then come from queued presses on the
// play area.
constexpr int kFramesPerSecond = 60;

class PlayFeedbackTest : public ShopTest {
 protected:
  FirstPlayHint& hint() const { return Only<FirstPlayHint>(); }
  // The text reference is tested first, so a hint without a label reads as not shown instead of
  // being dereferenced.
  bool HintShown() const { return hint().text && hint().text->object().IsOnInTree(); }
  TearFeedback& tear() const { return Only<TearFeedback>(); }
};

TEST_F(PlayFeedbackTest, AFirstTimePlayerIsToldToTapForTheFirstSecondsAndOnlyOnce) {
  test_support::TempFolder folder;
  Launch(folder.Path());
  Frames(kFramesPerSecond / 2);
  EXPECT_FALSE(HintShown()) << "it waits for the first balls";
  Frames(kFramesPerSecond);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(hint().text->text, "Tap to drop faster");
  // The key is still missing while the hint is up: it is stored when the hint ends, not when it
  // appears.
  EXPECT_FALSE(prefs().HasKey(keys::kTapHint));
  Frames(6 * kFramesPerSecond);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(prefs().GetInt(keys::kTapHint), 1);

  // Launch() quits the first engine before it opens the same folder, so this start finds the key
  // on disk.
  Launch(folder.Path());
  // Checked after each of the 480 frames, because one check at the end would miss a hint that came
  // and went.
  for (int i = 0; i < 8 * kFramesPerSecond; ++i) {
    Frames(1);
    ASSERT_FALSE(HintShown()) << "shown again on the second start";
  }
}

TEST_F(PlayFeedbackTest, TheHintGoesWhenThePlayerTaps) {
  Launch();
  Frames(kFramesPerSecond + 10);
  ASSERT_TRUE(HintShown());
  Tap();
  Frames(kFramesPerSecond / 2);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(prefs().GetInt(keys::kTapHint), 1);
}

TEST_F(PlayFeedbackTest, APlayerWhoHasSoldBeforeGetsNoHint) {
  Launch();
  // The tap key is not set here, so the level alone must keep the hint away.
  prefs().SetInt(keys::kLevel, 4);
  for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
    Frames(1);
    ASSERT_FALSE(HintShown());
  }
}

// The button says what a sale pays per ball (the whole income, as the sale counts it) and what
// the upgrades bring; an upgrade that leaves the pay as it was says so too.
TEST_F(PlayFeedbackTest, TheIncomeButtonShowsWhatASalePaysPerBallAndWhatTheUpgradesBring) {
  Launch();
  prefs().SetInt(keys::kTotalCash, 100000);
  ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() >= 5; }));
  const IncomePerBallText& perBall = Only<IncomePerBallText>();
  EXPECT_FLOAT_EQ(prefs().GetFloat(keys::kIncome), manager().income);  // the scene's starting income, stored
  struct Step {
    const char* paid;
    const char* next;
  };
  // From 0.9 each upgrade adds 0.2: 1.1 pays one more, then four pay nothing until 2.1.
  const Step steps[] = {{"+0/ball", "next: +1/ball"}, {"+1/ball", "+2/ball in 5"}, {"+1/ball", "+2/ball in 4"},
                        {"+1/ball", "+2/ball in 3"},  {"+1/ball", "+2/ball in 2"}, {"+1/ball", "next: +2/ball"},
                        {"+2/ball", "+3/ball in 5"}};
  ASSERT_FLOAT_EQ(manager().income, 0.9f);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    Frames(1);
    EXPECT_EQ(perBall.text->text, steps[i].paid);
    EXPECT_EQ(perBall.nextText->text, steps[i].next);
    // What the label says is what a sale pays per ball on top of the balls' own values.
    std::int32_t values = 0;
    for (const auto& ball : balls().balls)
      if (ball) values += ball->ballValue;
    const int paid = std::stoi(std::string(steps[i].paid).substr(1));
    EXPECT_EQ(balls().CalculateBallToCash(), values + paid * balls().LiveBallCount());
    ui().IncomeUpgrade();
  }
}

// The price of an upgrade doubles until it stops at the cash's limit, after the 25th: then no
// cash can buy one, and the button says so instead of showing a price out of reach.
TEST_F(PlayFeedbackTest, PastTheLastIncomeUpgradeTheButtonSaysNothingMoreCanBeBought) {
  Launch();
  prefs().SetInt(keys::kIncomeUpgradeLevel, 24);
  prefs().SetInt(keys::kIncomeUpgradeCost, 150 << 23);
  prefs().SetFloat(keys::kIncome, 5.9f);
  prefs().SetFloat(keys::kIncomeIncreaseAmount, 0.2f);
  prefs().SetInt(keys::kTotalCash, std::numeric_limits<std::int32_t>::max());
  Frames(2);
  const IncomePerBallText& perBall = Only<IncomePerBallText>();
  EXPECT_EQ(ui().incomeUpgradeCostText->text, std::to_string(150 << 23));
  EXPECT_EQ(perBall.nextText->text, "next: +6/ball");
  ASSERT_TRUE(ui().incomeUpgradeButton->acceptsPresses);
  ASSERT_TRUE(Press(ui().incomeUpgradeButton));
  Frames(1);
  EXPECT_EQ(ui().incomeUpgradeLevelText->text, "Lvl 26");
  EXPECT_EQ(manager().incomeUpgradeCost, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(ui().incomeUpgradeCostText->text, "MAX");
  EXPECT_FALSE(Shown(ui().incomeUpgradeCoin)) << "no price, no coin";
  EXPECT_EQ(perBall.text->text, "+6/ball");
  EXPECT_EQ(perBall.nextText->text, "no more upgrades");
  EXPECT_FALSE(ui().incomeUpgradeButton->acceptsPresses);

  // Whatever calls it, nothing more is bought, even with all the cash there can be.
  Launch();
  prefs().SetInt(keys::kIncomeUpgradeLevel, 25);
  prefs().SetInt(keys::kIncomeUpgradeCost, std::numeric_limits<std::int32_t>::max());
  prefs().SetInt(keys::kTotalCash, std::numeric_limits<std::int32_t>::max());
  Frames(2);
  EXPECT_EQ(ui().incomeUpgradeCostText->text, "MAX");
  ui().IncomeUpgrade();
  EXPECT_EQ(ui().TotalCash(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(ui().IncomeUpgradeLevel(), 25);
}

TEST_F(PlayFeedbackTest, ATearShakesThePictureAndPopsTheDepthGainedByTheDepthLabel) {
  Launch();
  Frames(1);
  const engine::CameraShake& shake = *tear().cameraShake;
  engine::TextLabel& popup = *tear().popup;
  EXPECT_FALSE(popup.object().IsOnInTree());
  const float fullAlpha = popup.color.a;
  ASSERT_TRUE(TapUntil([&] { return manager().cutRopeCount >= 1; }));
  Frames(1);
  EXPECT_EQ(shake.PlayCount(), 1);
  ASSERT_TRUE(popup.object().IsOnInTree());
  EXPECT_EQ(popup.text, "+3 M");
  // Beside the label that shows the depth, and rising.
  const glm::vec3 depth = tear().currentDepthLabel->Position();
  const glm::vec3 start = popup.transform().Position();
  EXPECT_GT(start.x, depth.x + 0.5f);
  EXPECT_NEAR(start.y, depth.y + 0.5f, 0.3f);
  Frames(kFramesPerSecond / 3);
  EXPECT_GT(popup.transform().Position().y - tear().currentDepthLabel->Position().y, start.y - depth.y);
  EXPECT_FLOAT_EQ(popup.color.a, fullAlpha) << "whole for the first part of its 0.9 s";
  Frames(26);  // 0.78 s old: it fades out over the rest
  EXPECT_GT(popup.color.a, 0.0f);
  EXPECT_LT(popup.color.a, 0.5f * fullAlpha);
  Frames(kFramesPerSecond - 26);
  EXPECT_FALSE(popup.object().IsOnInTree());

  ASSERT_TRUE(TapUntil([&] { return manager().cutRopeCount >= 2; }));
  Frames(1);
  EXPECT_EQ(shake.PlayCount(), 2) << "once per tear";
}

TEST_F(PlayFeedbackTest, NoBestDepthMarkerFloatsOverThePlayBeforeARopeWasEverTorn) {
  const test_support::TempFolder folder;
  const auto markerShown = [&] { return manager().highScoreObject->object().IsOnInTree(); };
  Launch(folder.Path());
  Frames(2);
  EXPECT_FALSE(markerShown()) << "first visit";
  Quit();
  Launch(folder.Path());  // the store now holds a best of 0
  Frames(2);
  EXPECT_FALSE(markerShown()) << "second visit";
  ASSERT_TRUE(TapUntil([&] { return manager().canSellBalls; }));
  ASSERT_EQ(manager().cutRopeCount, 0);
  ui().SellBall();
  Frames(2 * kFramesPerSecond);
  EXPECT_FALSE(markerShown()) << "after a sale that tore nothing";
  // The depth that first reaches the best is stored with a later tear.
  ASSERT_TRUE(TapUntil([&] { return manager().HighestScoreMetres() > 0 && manager().canSellBalls; }));
  Frames(kFramesPerSecond);
  ui().SellBall();
  Frames(2 * kFramesPerSecond);
  EXPECT_TRUE(markerShown()) << "a best depth to mark";
}

TEST_F(PlayFeedbackTest, ThePopStaysUnderTheTopBarOnEveryScreenShape) {
  // 9:16 (the small phone, and the game in a turned phone), 9:19.5 and 9:21.
  for (const glm::vec2 screen : {glm::vec2(360.0f, 640.0f), glm::vec2(1170.0f, 2532.0f), glm::vec2(540.0f, 1260.0f)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    Launch();
    eng().SetScreenSize(screen);
    Frames(1);
    engine::TextLabel& popup = *tear().popup;
    const engine::Camera& camera = *tear().camera;
    const engine::Canvas& canvas = *tear().screenCanvas;
    const float barBottom = tear().topBarHeight * screen.y / engine::CanvasSizeFor(canvas, screen).y;  // pixels from the top
    int seen = 0;
    float highest = 1e9f;
    for (int tears = 1; tears <= 3; ++tears) {
      ASSERT_TRUE(TapUntil([&] { return manager().cutRopeCount >= tears; }));
      for (int frame = 0; frame < kFramesPerSecond && popup.object().IsOnInTree(); ++frame) {
        // The renderer's own projection of the popup's top edge.
        const gfx::CameraDesc desc{camera.transform().Position(), camera.transform().Rotation(),
                                   camera.VerticalFieldOfView(screen.x / screen.y), camera.nearClip, camera.farClip};
        const glm::vec3 top = popup.transform().Position() + glm::vec3(0.0f, 0.5f * popup.fontSize / 100.0f, 0.0f);
        const std::optional<glm::vec2> pixel =
            gfx::ProjectToPixel(gfx::ComputeCameraMatrices(desc, screen.x / screen.y), top, screen);
        ASSERT_TRUE(pixel);
        highest = std::min(highest, pixel->y);
        ++seen;
        Frames(1);
      }
    }
    EXPECT_GT(seen, 30);
    EXPECT_GE(highest, barBottom) << "the pop's top reached " << highest << " px, the bar ends at " << barBottom;
  }
}

}  // namespace
}  // namespace shop_testing
