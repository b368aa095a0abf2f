// The game model: what making it writes on a first and a later run, and how its properties
// read, write and notify.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/preference_store.h"
#include "game/game_model.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace vesk::testing {
namespace {

using game::GameModel;
using ::testing::ElementsAre;

using Stored = std::map<std::string, int>;

// The full set of keys the tests compare. A key added to the model has to be added here too, or
// its value goes unchecked.
const std::vector<std::string> kModelKeys{"IsMusicOn", "IsSoundOn", "IsHapticOn", "IsJoystickOn",
                                          "IsAdminOn", "Score",     "InstantScore", "Level"};

// Leaves absent keys out of the result instead of reading them as a default, so a key that was not
// written differs from one written as 0.
Stored StoredModelKeys(const engine::PreferenceStore& prefs) {
  Stored stored;
  for (const std::string& key : kModelKeys)
    if (prefs.HasKey(key)) stored[key] = prefs.GetInt(key);
  return stored;
}

struct RunCase {
  const char* name;
  // What the store holds before the model is made; keys not listed are absent.
  Stored before;
  // The whole expected content afterwards, not just the changes.
  Stored after;
};
// Readable test names in CTest.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class GameModelRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(GameModelRunTest, MakingTheModelWritesEveryKey) {
  engine::PreferenceStore prefs;
  // The store has to be filled before the model exists, because it is the model's constructor that
  // is under test.
  for (const auto& [key, value] : GetParam().before) prefs.SetInt(key, value);
  // Not used again: constructing it is what fills in the missing keys and rewrites the odd ones.
  const GameModel model(prefs);
  EXPECT_EQ(StoredModelKeys(prefs), GetParam().after);
}

// The defaults of an empty store: four switches on, admin off, both scores at 0 and the level at
// 1.
const Stored kFirstRun{{"IsMusicOn", 1}, {"IsSoundOn", 1}, {"IsHapticOn", 1}, {"IsJoystickOn", 1},
                       {"IsAdminOn", 0}, {"Score", 0},     {"InstantScore", 0}, {"Level", 1}};

// Lays the changes over the defaults, so a case names only what differs. FirstRunWith({{"Level",
// 7}}) gives all eight keys with Level 7 in place of 1.
Stored FirstRunWith(const Stored& changes) {
  Stored stored = kFirstRun;
  for (const auto& [key, value] : changes) stored[key] = value;
  return stored;
}

// Stored numbers are kept as they are, even an InstantScore of -3 or a Level of 0, whereas a
// switch is brought down to 0 or 1 and only 1 counts as on. In the case with switches of 2,
// IsAdminOn also ends at 0, but it is not listed among the changes because 0 is its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameModelRunTest,
    ::testing::Values(
        RunCase{"FirstRun", {}, kFirstRun},
        RunCase{"LaterRunKeepsEverything",
                FirstRunWith({{"IsMusicOn", 0}, {"IsAdminOn", 1}, {"Score", 40}, {"InstantScore", -3}, {"Level", 7}}),
                FirstRunWith({{"IsMusicOn", 0}, {"IsAdminOn", 1}, {"Score", 40}, {"InstantScore", -3}, {"Level", 7}})},
        RunCase{"LevelSevenStaysSeven", {{"Level", 7}}, FirstRunWith({{"Level", 7}})},
        RunCase{"StoredLevelZeroStaysZero", {{"Level", 0}}, FirstRunWith({{"Level", 0}})},
        RunCase{"SwitchesOfTwoAreRewrittenOff",
                {{"IsMusicOn", 2}, {"IsSoundOn", 2}, {"IsHapticOn", 2}, {"IsJoystickOn", 2}, {"IsAdminOn", 2}},
                FirstRunWith({{"IsMusicOn", 0}, {"IsSoundOn", 0}, {"IsHapticOn", 0}, {"IsJoystickOn", 0}})},
        RunCase{"NegativeSwitchIsOff", {{"IsSoundOn", -1}}, FirstRunWith({{"IsSoundOn", 0}})},
        RunCase{"SwitchesOffStayOff", {{"IsHapticOn", 0}, {"IsJoystickOn", 0}},
                FirstRunWith({{"IsHapticOn", 0}, {"IsJoystickOn", 0}})}),
    test_support::CaseName());

class GameModelTest : public ::testing::Test {
 protected:
  GameModelTest() {
    // Members are initialised before this body runs, so the notifications from here on are those
    // of the setters, not of the model's construction.
    model.AddPropertyChanged({this, {1}}, [this](engine::INotifyPropertyChanged& sender, const auto& args) {
      // Checked on every notification: the sender must be this very model, not a copy.
      EXPECT_EQ(&sender, &model);
      heard.push_back(args.PropertyName());
    });
  }
  // Must stay declared before model, which is built from it; members are initialised in the order
  // of declaration.
  engine::PreferenceStore prefs;
  GameModel model{prefs};
  std::vector<std::string> heard;
};

TEST_F(GameModelTest, SwitchesReadExactlyOneAsOn) {
  // Writes to the store behind the model's back, so a model that cached its switches would fail
  // here.
  prefs.SetInt("IsMusicOn", 1);
  EXPECT_TRUE(model.IsMusicOn());
  prefs.SetInt("IsMusicOn", 2);
  EXPECT_FALSE(model.IsMusicOn());
  prefs.DeleteKey("IsAdminOn");
  EXPECT_FALSE(model.IsAdminOn());
}

TEST_F(GameModelTest, PropertiesReadTheStoreDirectly) {
  prefs.SetInt("Score", 12);
  prefs.SetInt("InstantScore", 5);
  prefs.SetInt("Level", 3);
  EXPECT_EQ(model.Score(), 12);
  EXPECT_EQ(model.InstantScore(), 5);
  EXPECT_EQ(model.Level(), 3);
  // A key deleted after construction reads as 0; the model does not depend on its keys staying
  // present.
  prefs.DeleteKey("Score");
  EXPECT_EQ(model.Score(), 0);
}

TEST_F(GameModelTest, EverySetterStoresThenAnnouncesItsProperty) {
  model.SetIsMusicOn(false);
  // Sound is already on after a first run, yet the setter still has to announce it.
  model.SetIsSoundOn(true);
  model.SetIsHapticOn(false);
  model.SetIsJoystickOn(false);
  model.SetIsAdminOn(true);
  model.SetScore(9);
  model.SetInstantScore(4);
  model.SetLevel(2);
  // Requires exactly these eight names in this order, so a missing, doubled or additional
  // notification fails.
  EXPECT_THAT(heard, ElementsAre("IsMusicOn", "IsSoundOn", "IsHapticOn", "IsJoystickOn", "IsAdminOn", "Score",
                                 "InstantScore", "Level"));
  // The parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(StoredModelKeys(prefs), (Stored{{"IsMusicOn", 0}, {"IsSoundOn", 1}, {"IsHapticOn", 0}, {"IsJoystickOn", 0},
                                            {"IsAdminOn", 1}, {"Score", 9}, {"InstantScore", 4}, {"Level", 2}}));
}

TEST(GameModelWriteTest, SettingTheCurrentValueStillWritesAndNotifies) {
  test_support::TempFolder folder;
  engine::PreferenceStore prefs(folder.Path());
  GameModel model(prefs);
  int notified = 0;
  // The comparison adds 1 for Score and 0 for another property.
  model.AddPropertyChanged({&notified, {1}}, [&](auto&, const auto& args) { notified += args.PropertyName() == "Score"; });
  // Making the model has already written its defaults. Flushing and then checking Dirty gives a
  // clean start, so the dirty flag seen later can only come from SetScore.
  ASSERT_TRUE(prefs.Flush());
  ASSERT_FALSE(prefs.Dirty());
  // Sets the value it already has; a setter that skipped equal values would leave the store clean
  // and notified at 0.
  model.SetScore(model.Score());
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace vesk::testing
