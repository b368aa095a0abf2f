/*
 * Checks how a camera height becomes a depth in metres, and how that depth reaches the label, the
 * record marker and the stored preferences. The DepthScoreTest cases launch the play and then
 * drive the score calls by hand; the last test builds bare label components without a play. A test
 * that needs a given best stores it first and then calls SetHighScoreStart, which takes it in.
 */
#include "engine/scene.h"
#include "gameplay/current_score.h"
#include "gameplay/high_score.h"
#include "gameplay/meter.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

using DepthLabels = test_support::EngineTest;

class DepthScoreTest : public PlayTest {
 protected:
  // The heights are zeroed after the first frame, because the manager takes in stored progress
  // during that frame.
  void SetUp() override {
    LaunchPlay();
    Frames(1);
    manager().highScoreYOffset = 0.0f;
    manager().highScoreY = 0.0f;
  }
  CurrentScore& label() { return *manager().currentScoreObject; }
  HighScore& marker() { return *manager().highScoreObject; }
};

// The cases fit |round(y - 2 - offset)| + 15. For -0.5 that is -2.5, which rounds to the even -2
// and gives 17; -1.5 becomes -3.5, then -4, and gives 19. An offset of 5 turns -15 into -22, so
// 37.
TEST_F(DepthScoreTest, DepthIsTheNearestWholeMetreTiesToEvenPlusFifteen) {
  const std::pair<float, int> cases[] = {{-20.0f, 37}, {-0.5f, 17}, {-1.5f, 19}, {2.0f, 15}, {4.5f, 17}};
  for (auto [y, depth] : cases) EXPECT_EQ(manager().DepthOf(y), depth) << y;
  manager().highScoreYOffset = 5.0f;
  EXPECT_EQ(manager().DepthOf(-15.0f), 37);
}

TEST_F(DepthScoreTest, CameraAboveTheScoreChangesNothing) {
  // A height of 3 would count as 16 metres, so the 0 below shows that no score was taken.
  manager().SetCurrentScore({0.0f, 3.0f, -10.0f});
  EXPECT_EQ(manager().CurrentScoreMetres(), 0);
  EXPECT_TRUE(manager().CanMoveCurrentScore());
}

TEST_F(DepthScoreTest, FollowingTurnsIntoRecordOnceTheBestIsReached) {
  // Best 30; a cut with the camera at y -15 scores 32.
  manager().SetHighScore(0);
  prefs().SetInt("HighestScore", 30);
  manager().SetHighScoreStart();
  manager().SetCurrentScore({0.0f, -15.0f, -10.0f});
  EXPECT_EQ(manager().CurrentScoreMetres(), 32);
  EXPECT_EQ(label().text->text, "32 M");
  Frames(60);
  EXPECT_FALSE(label().object().IsSwitchedOn());
  EXPECT_TRUE(manager().CanMoveHighScore());
  // A deeper cut gives 20 + 15 = 35, which has to reach the manager, both stored keys and the
  // marker.
  manager().SetCurrentScore({0.0f, -18.0f, -10.0f});
  EXPECT_EQ(manager().HighestScoreMetres(), 35);
  EXPECT_EQ(prefs().GetInt("HighestScore"), 35);
  EXPECT_FLOAT_EQ(prefs().GetFloat("HighestScoreY"), -18.0f);
  EXPECT_EQ(marker().text->text, "High Score: 35M");
  EXPECT_TRUE(marker().object().IsSwitchedOn());
}

TEST_F(DepthScoreTest, ResetStoresTheMarkersPresentHeight) {
  prefs().SetInt("HighestScore", 50);
  prefs().SetFloat("HighestScoreY", -40.0f);
  manager().SetHighScoreStart();
  // 20 is below the stored 50, so neither the stored best nor the marker's text may drop.
  manager().SetHighScore(20);
  EXPECT_EQ(prefs().GetInt("HighestScore"), 50);
  EXPECT_FLOAT_EQ(prefs().GetFloat("HighestScoreY"), -40.0f);
  EXPECT_TRUE(marker().object().IsSwitchedOn());
  EXPECT_EQ(marker().text->text, "High Score: 50M");
}

TEST_F(DepthScoreTest, CutRecordKeepsTheMostAndZeroesTheCount) {
  manager().cutRopeCount = 4;
  manager().maxRopeCutCount = 4;
  manager().GetMaxHighScore();
  EXPECT_EQ(prefs().GetInt("MaxRopeCutCount"), 4);
  EXPECT_EQ(manager().cutRopeCount, 0);
}

TEST_F(DepthLabels, TextsShowMetres) {
  engine::SceneObject& object = engine.GetScene().CreateObject();
  auto& text = object.Add<engine::TextLabel>();
  auto& current = object.Add<CurrentScore>();
  auto& high = object.Add<HighScore>();
  auto& meter = object.Add<Meter>();
  current.text = high.text = meter.text = text;
  // The depth labels drop the sign, while the meter keeps it. The magnitude of INT32_MIN does not
  // fit in 32 signed bits, so that case fails if the label negates a plain int.
  const std::tuple<std::function<void(int)>, int, std::string> cases[] = {
      {[&](int v) { current.SetCurrentScoreText(v); }, -12, "12 M"},
      {[&](int v) { current.SetCurrentScoreText(v); }, 0, "0 M"},
      {[&](int v) { current.SetCurrentScoreText(v); }, INT32_MIN, "2147483648 M"},
      {[&](int v) { high.SetHighScoreText(v); }, -40, "High Score: 40M"},
      {[&](int v) { high.SetHighScoreText(v); }, 40, "High Score: 40M"},
      {[&](int v) { meter.SetMeterText(v); }, -3, "-3M"},
  };
  for (const auto& [set, value, shown] : cases) {
    set(value);
    EXPECT_EQ(text.text, shown);
  }
}

}  // namespace
}  // namespace play_testing
