#include "play_fixture.h"
#include "engine/scene.h"
#include "gameplay/high_score.h"
#include "support/temp_folder.h"

namespace play_testing {
namespace {

namespace fs = std::filesystem;

class StoredProgressTest : public PlayTest {
 protected:
  test_support::TempFolder temp;
  fs::path folder = temp.Path() / "data";
};

TEST_F(StoredProgressTest, FirstRunStoresTheDefaults) {
  Build();
  Frames(1);
  EXPECT_FLOAT_EQ(prefs().GetFloat("Income"), manager().income);
  EXPECT_EQ(prefs().GetInt("IncomeUpgradeCost"), 10);
  EXPECT_EQ(prefs().GetInt("BallSpeedUpgradeCost"), 10);
  EXPECT_FLOAT_EQ(prefs().GetFloat("BallInitialSpeed"), manager().ballInitialSpeed);
  EXPECT_FLOAT_EQ(prefs().GetFloat("BallClickedSpeed"), manager().ballClickedSpeed);
  EXPECT_TRUE(prefs().HasKey("MaxRopeCutCount"));
  EXPECT_EQ(prefs().GetInt("HighestScore"), 0);
  EXPECT_TRUE(prefs().HasKey("HighestScoreY"));
  EXPECT_EQ(prefs().GetInt("BallMassId"), 0);
  EXPECT_EQ(manager().incomeUpgradeCost, 10);
  EXPECT_EQ(manager().ballSpeedUpgradeCost, 10);
  const auto* marker = eng().GetScene().FindFirst<HighScore>();
  EXPECT_EQ(marker, nullptr) << "the best-depth marker stays hidden without a best";
}

TEST_F(StoredProgressTest, LaterRunsTakeTheStoredValuesWhateverTheSceneSays) {
  {
    engine::PreferenceStore store(folder);
    store.SetFloat("Income", 1.4f);
    store.SetInt("IncomeUpgradeCost", 600);
    store.SetInt("BallSpeedUpgradeCost", 20);
    store.SetFloat("BallInitialSpeed", 9.0f);
    store.SetFloat("BallClickedSpeed", 11.0f);
    store.SetInt("MaxRopeCutCount", 6);
    store.SetInt("HighestScore", 40);
    store.SetFloat("HighestScoreY", -31.0f);
    store.SetInt("BallMassId", 3);
    store.Flush();
  }
  Build(folder);
  Frames(1);
  EXPECT_FLOAT_EQ(manager().income, 1.4f);
  EXPECT_EQ(manager().incomeUpgradeCost, 600);
  EXPECT_EQ(manager().ballSpeedUpgradeCost, 20);
  EXPECT_FLOAT_EQ(manager().ballInitialSpeed, 9.0f);
  EXPECT_FLOAT_EQ(manager().ballClickedSpeed, 11.0f);
  EXPECT_EQ(manager().maxRopeCutCount, 6);
  EXPECT_EQ(manager().HighestScoreMetres(), 40);
  EXPECT_EQ(balls().ballMassId, 3);
  const auto* marker = eng().GetScene().FindFirst<HighScore>();
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(marker->transform().Position().y, -31.0f);
  EXPECT_EQ(marker->text->text, "High Score: 40M");
}

TEST_F(StoredProgressTest, BackgroundFillsTheSlotsBelowTheFirstThree) {
  Build();
  manager().bgCount = 5;
  Frames(1);
  std::vector<float> depths;
  const float top = manager().startPoint->transform().Position().y;
  for (engine::SceneObject* object : eng().GetScene().Objects())
    if (object->Name() == "WallPiece") depths.push_back(top - object->transform().Position().y);
  EXPECT_EQ(depths, (std::vector<float>{9.0f, 12.0f}));
}

TEST_F(StoredProgressTest, TestModeTouchesNothingStored) {
  Build();
  manager().editMode = true;
  Frames(1);
  EXPECT_TRUE(log.Contains("God Mode Initiated"));
  EXPECT_FALSE(prefs().HasKey("Income"));
  EXPECT_FALSE(prefs().HasKey("HighestScore"));
  EXPECT_FALSE(manager().CanMoveCurrentScore());
}

TEST_F(StoredProgressTest, OutOfRangeBallKindIsClampedWithAWarning) {
  {
    engine::PreferenceStore store(folder);
    store.SetInt("BallMassId", 25);
    store.Flush();
  }
  Build(folder);
  Frames(1);
  EXPECT_EQ(balls().ballMassId, 19);
  EXPECT_EQ(prefs().GetInt("BallMassId"), 19);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(FramesUntil([&] { return balls().LiveBallCount() > 0; }, 300)) << "the play goes on";
}

}  // namespace
}  // namespace play_testing
