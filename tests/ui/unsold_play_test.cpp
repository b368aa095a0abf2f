// The unsold play survives a close, a reload and a crash: what lay on the ropes, its ball count
// value and the depth come back at the next launch, through the real game scene and a real
// store on disk; a sale clears it at once; damaged values give a fresh play.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/play_keeper.h"
#include "gameplay/ball.h"
#include "gameplay/rope.h"
#include "gameplay/stored_keys.h"
#include "support/game_test.h"
#include "support/temp_folder.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// What a player sees of the play.
struct Seen {
  std::map<int, int> ballsByKind;
  int countValue = 0;
  int ropesCut = 0;
  int depth = 0;
  int bestDepth = 0;
  int currentRope = 0;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << "{balls";
  for (const auto& [kind, count] : seen.ballsByKind) out << " " << kind << ":" << count;
  return out << ", count value " << seen.countValue << ", ropes cut " << seen.ropesCut << ", depth " << seen.depth
             << ", best " << seen.bestDepth << ", rope " << seen.currentRope << "}";
}

class UnsoldPlayTest : public ShopTest {
 protected:
  Seen Look() {
    Seen seen;
    for (const auto& ball : balls().balls)
      if (const Ball* live = ball.Get()) ++seen.ballsByKind[live->kind];
    seen.countValue = balls().totalBallCountValue;
    seen.ropesCut = manager().cutRopeCount;
    // The depth on screen: the current-depth label, or the best-depth marker once it took over.
    seen.depth = manager().CanMoveHighScore() ? manager().HighestScoreMetres() : manager().CurrentScoreMetres();
    seen.bestDepth = manager().HighestScoreMetres();
    if (const auto* rope = manager().CurrentRope()) seen.currentRope = rope->object().Find<Rope>()->iD;
    return seen;
  }
  vesk::game::PlayKeeper& keeper() { return Only<vesk::game::PlayKeeper>(); }
  int BringingBackLines() const {
    const auto lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.text.rfind("PlayKeeper: bringing back the unsold play", 0) == 0;
    }));
  }
  // Launches on the folder and lets the kept play come back (the program plays it fast; here
  // frame by frame); false if it never ends.
  bool Relaunch() {
    Launch(Folder());
    Frames(2);
    for (int frame = 0; frame < 120 * 60 && keeper().Restoring(); ++frame) Frames(1);
    return !keeper().Restoring();
  }
  // Tap until two ropes are torn, with a ball kind bought on the way (two kinds on the ropes).
  void PlayAWhile() {
    prefs().SetInt(keys::kTotalCash, 10000);
    ASSERT_TRUE(TapUntil([&] { return balls().LiveBallCount() >= 40; }));
    ASSERT_TRUE(Press(ui().buyBallButton));
    ASSERT_TRUE(TapUntil([&] { return manager().cutRopeCount >= 2 && balls().LiveBallCount() >= 120; }));
    Frames(90);  // the camera settles at the depth
  }

  const std::filesystem::path& Folder() { return folder_->Path(); }

  std::optional<test_support::TempFolder> folder_{std::in_place};
};

TEST_F(UnsoldPlayTest, APlayClosedOrCrashedComesBackAsItWasLastKept) {
  struct Case {
    const char* name;
    bool crash;  // no keep at the end: what the host kept a few seconds before comes back
  };
  for (const Case& c : {Case{"closed", false}, Case{"crashed", true}}) {
    SCOPED_TRACE(c.name);
    folder_.emplace();
    Launch(Folder());
    PlayAWhile();
    eng().KeepProgress();
    const Seen kept = Look();
    ASSERT_EQ(kept.ballsByKind.size(), 2u) << kept;
    if (c.crash) {
      Frames(60);  // more balls that no keep saw
      EXPECT_NE(Look().ballsByKind, kept.ballsByKind);
    } else {
      eng().KeepProgress();  // the host's keep on closing
    }
    Quit();
    ASSERT_TRUE(Relaunch());
    Seen back = Look();
    if (c.crash) {
      // A tear after the last keep stored its best depth at once; the play is the kept one.
      EXPECT_GE(back.bestDepth, kept.bestDepth);
      back.bestDepth = kept.bestDepth;
      EXPECT_EQ(back, kept) << "the last kept play, not the one after it";
    } else {
      EXPECT_EQ(back, kept);
    }
    EXPECT_EQ(BringingBackLines(), 1);
    log.Clear();
  }
}

TEST_F(UnsoldPlayTest, ASaleClearsTheKeptPlayInTheFrameItStoresTheCash) {
  Launch(Folder());
  PlayAWhile();
  eng().KeepProgress();
  ASSERT_TRUE(Press(ui().sellButton));  // the sale's frame writes the store; then the process dies
  const int cash = ui().TotalCash();
  Quit();
  Launch(Folder());
  EXPECT_FALSE(keeper().Restoring());
  Frames(2);
  EXPECT_EQ(ui().TotalCash(), cash);
  EXPECT_EQ(balls().LiveBallCount(), 0) << "sold balls came back";
  EXPECT_EQ(BringingBackLines(), 0);
}

TEST_F(UnsoldPlayTest, DamagedKeptValuesGiveSafeDefaults) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    int balls, countValue, ropesCut;  // what comes back
  };
  const Case cases[] = {
      {"negative counts are left out", {{"UnsoldBalls0", -5}, {"UnsoldCountValue", -3}, {"UnsoldRopesCut", -1}}, 0, 0, 0},
      {"more balls than any play holds are left out", {{"UnsoldBalls0", 999999}, {"UnsoldBalls1", 20}}, 20, 0, 0},
      {"more balls than the ceiling stop at the ceiling", {{"UnsoldBalls0", 1000}}, 660, 0, 0},
      {"an impossible depth is left out", {{"UnsoldRopesCut", 5000}, {"UnsoldBalls0", 10}}, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.emplace();
    {
      engine::PreferenceStore store(Folder());
      for (const auto& [key, value] : c.stored) store.SetInt(key, value);
      ASSERT_TRUE(store.Flush());
    }
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(balls().LiveBallCount(), c.balls);
    EXPECT_EQ(balls().totalBallCountValue, c.countValue);
    EXPECT_EQ(manager().cutRopeCount, c.ropesCut);
  }
}

}  // namespace
}  // namespace shop_testing
