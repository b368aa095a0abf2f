// One play of the real game scene, scripted as a player would play it (a tap every 0.2 s), read
// off rope by rope: what each rope was, what its label showed, when it tore and what the player
// saw after the tear.
#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/renderers.h"
#include "gameplay/ball.h"
#include "gameplay/current_score.h"
#include "gameplay/rope.h"
#include "gameplay/rope_cutter.h"
#include "gameplay/rope_info.h"
#include "scenes/rope_palette.h"
#include "support/game_test.h"
#include "support/rope_state.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

// What one rope of the play was and did.
struct TornRope {
  int id = 0;
  std::int32_t resistance = 0;
  std::int32_t countAtTear = 0;  // the ball count value in the frame of its tear
  std::string depthShown;        // the current-depth label after the tear
  int gradient = 0;              // its colour, as a place in the palette
  int shade = 0;
  int lowestLabel = INT_MAX;     // the lowest remaining resistance its label showed

  bool operator==(const TornRope&) const = default;
  friend void PrintTo(const TornRope& r, std::ostream* out) {
    *out << "{rope " << r.id << ", resistance " << r.resistance << ", count " << r.countAtTear << ", depth \""
         << r.depthShown << "\", colour " << r.gradient << "/" << r.shade << ", label down to " << r.lowestLabel << "}";
  }
};

class ScriptedPlayTest : public PlayTest {
 protected:
  // The palette place of a rope's base colour; -1/-1 for a colour that is not in it.
  static std::pair<int, int> PaletteShadeOf(const Rope& rope) {
    const engine::Color color = rope.meshRenderer->DrawMaterial()->GetColor("_BaseColor");
    const auto gradients = scenes::RopePalette().ropeGradientColorList;
    for (std::size_t g = 0; g < gradients.size(); ++g)
      for (std::size_t s = 0; s < gradients[g].ropeGradientColors.size(); ++s)
        if (gradients[g].ropeGradientColors[s] == color) return {static_cast<int>(g), static_cast<int>(s)};
    return {-1, -1};
  }
  static int LabelNumber(const Rope& rope) { return std::stoi(rope.ropeInfo->text->text); }
};

using test_support::TornElement;

TEST_F(ScriptedPlayTest, EachRopeTearsAtItsResistanceAndTheDepthGrowsThreeMetresATear) {
  LaunchPlay();
  prefs().SetInt("HighestScore", 100);  // the current-depth label follows the whole play
  constexpr int kTapEveryFrames = 12;
  constexpr std::size_t kRopes = 6;

  std::vector<TornRope> torn;
  TornRope current;
  std::vector<rope::StructuralElement> elementsBefore;
  std::int32_t countBefore = 0;
  for (int frame = 0; torn.size() < kRopes; ++frame) {
    ASSERT_LT(frame, 60 * 60) << "six ropes within a minute";
    if (frame % kTapEveryFrames == 0) Tap();
    rope::SimulatedRope* top = manager().CurrentRope();
    const int cutsBefore = manager().cutRopeCount;
    const std::size_t ballsBefore = balls().balls.size();
    if (top) elementsBefore.assign(top->Elements().begin(), top->Elements().end());
    Frames(1);
    if (manager().cutRopeCount == cutsBefore) {
      // Still holding: its label counts the remaining resistance down.
      if (const Rope* rope = top ? top->object().Find<Rope>() : nullptr) {
        if (rope->iD != current.id) {
          current = TornRope{};
          current.id = rope->iD;
          current.resistance = rope->ropeResistance;
        }
        current.lowestLabel = std::min(current.lowestLabel, LabelNumber(*rope));
      }
      continue;
    }
    SCOPED_TRACE(testing::Message() << "rope " << current.id);
    ASSERT_NE(top, nullptr);
    const Rope& tornRope = *top->object().Find<Rope>();
    ASSERT_EQ(tornRope.iD, current.id);
    current.countAtTear = balls().totalBallCountValue;
    current.depthShown = manager().currentScoreObject->text->text;
    std::tie(current.gradient, current.shade) = PaletteShadeOf(tornRope);
    torn.push_back(current);

    EXPECT_GE(current.countAtTear, countBefore) << "a tear does not reset the count";
    countBefore = current.countAtTear;
    // Really torn, and away from the rope's ends.
    ASSERT_EQ(top->Elements().size() + 1, elementsBefore.size());
    const std::size_t element = TornElement(elementsBefore, *top);
    EXPECT_GE(element, static_cast<std::size_t>(RopeCutter::kEndMargin));
    EXPECT_LT(element, elementsBefore.size() - RopeCutter::kEndMargin);
    // The balls weigh nothing on the next rope until they touch it.
    for (std::size_t i = 0; i < ballsBefore; ++i) EXPECT_EQ(balls().balls[i]->Rigidbody()->Mass(), 0.0f) << "ball " << i;
    EXPECT_EQ(manager().ropes.size(), 3u) << "a rope is added at the bottom";
  }

  // Resistance id x (id + 10), rounded down to tens, plus ten. Depth from the camera before
  // its move, 3 m a rope. A new shade every second rope, the stack's ropes reading id - 1.
  const std::vector<TornRope> expected = {
      {1, 20, 20, "17 M", 0, 0, 1}, {2, 30, 30, "20 M", 0, 0, 1},  {3, 40, 40, "23 M", 0, 1, 1},
      {4, 60, 60, "26 M", 0, 2, 1}, {5, 80, 80, "29 M", 0, 2, 1}, {6, 100, 100, "32 M", 0, 3, 1},
  };
  EXPECT_EQ(torn, expected);
}

}  // namespace
}  // namespace play_testing
