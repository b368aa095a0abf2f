#include "engine/scene.h"
#include "gameplay/high_score.h"
#include "support/game_test.h"
#include "support/temp_folder.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

namespace fs = std::filesystem;

class StoredProgressTest : public PlayTest {
 protected:
  test_support::TempFolder temp;
  fs::path folder = temp.Path() / "data";
};

TEST_F(StoredProgressTest, FirstRunStoresTheDefaults) {
  LaunchPlay();
  Frames(1);
  EXPECT_FLOAT_EQ(prefs().GetFloat("Income"), manager().income);
  EXPECT_EQ(prefs().GetInt("IncomeUpgradeCost"), 10);
  EXPECT_EQ(prefs().GetInt("BallSpeedUpgradeCost"), 10);
  EXPECT_FLOAT_EQ(prefs().GetFloat("BallInitialSpeed"), manager().ballInitialSpeed);
  EXPECT_FLOAT_EQ(prefs().GetFloat("BallClickedSpeed"), manager().ballClickedSpeed);
  EXPECT_EQ(prefs().GetInt("HighestScore"), 0);
  EXPECT_EQ(prefs().GetInt("BallMassId"), 0);
  // Written, not only read as 0: the next start finds them (an absent best hides the marker).
  for (const char* key : {"Income", "IncomeUpgradeCost", "BallSpeedUpgradeCost", "BallInitialSpeed", "BallClickedSpeed",
                          "MaxRopeCutCount", "HighestScore", "HighestScoreY", "BallMassId"})
    EXPECT_TRUE(prefs().HasKey(key)) << key;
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
  LaunchPlay(folder);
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
  LaunchPlay();
  manager().bgCount = 5;
  Frames(1);
  std::vector<float> depths;
  const float top = manager().startPoint->transform().Position().y;
  for (engine::SceneObject* object : eng().GetScene().Objects())
    if (object->Name() == "WallPiece") depths.push_back(top - object->transform().Position().y);
  EXPECT_EQ(depths, (std::vector<float>{9.0f, 12.0f}));
}

TEST_F(StoredProgressTest, TestModeTouchesNothingStored) {
  LaunchPlay();
  manager().editMode = true;
  Frames(1);
  EXPECT_TRUE(log.Contains("God Mode Initiated"));
  EXPECT_FALSE(prefs().HasKey("Income"));
  EXPECT_FALSE(prefs().HasKey("HighestScore"));
  EXPECT_FALSE(manager().CanMoveCurrentScore());
}

// As in the game: the store's rule for the key leaves a saved kind of 25 out, says so once and
// keeps the file aside, and the play starts on the first kind.
TEST_F(StoredProgressTest, ASavedBallKindOutOfRangeIsLeftOutAndThePlayStartsOnTheFirstKind) {
  {
    engine::PreferenceStore store(folder);  // a store that knows no rules writes what it is given
    store.SetInt("BallMassId", 25);
    store.Flush();
  }
  LaunchPlay(folder);
  Frames(1);
  EXPECT_EQ(balls().ballMassId, 0);
  EXPECT_EQ(prefs().GetInt("BallMassId"), 0);
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"BallMassId\" is outside 0 to 19"), std::string::npos) << warnings[0];
  EXPECT_TRUE(fs::exists(folder / "prefs.json.damaged-1"));
  EXPECT_TRUE(FramesUntil([&] { return balls().LiveBallCount() > 0; }, 300)) << "the play goes on";
}

// Nor does a write let one in: the store refuses a kind out of range with an error, and the play
// goes on with the kind it had.
TEST_F(StoredProgressTest, AnOutOfRangeBallKindIsRefusedByTheStoreAndThePlayKeepsItsKind) {
  LaunchPlay();
  Frames(1);
  prefs().SetInt("BallMassId", 25);
  Frames(1);
  EXPECT_EQ(balls().ballMassId, 0);
  EXPECT_EQ(prefs().GetInt("BallMassId"), 0);
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"BallMassId\" was given 25"), std::string::npos) << errors[0];
  EXPECT_TRUE(FramesUntil([&] { return balls().LiveBallCount() > 0; }, 300)) << "the play goes on";
}

}  // namespace
}  // namespace play_testing
