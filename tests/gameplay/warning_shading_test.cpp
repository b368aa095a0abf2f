// The warning shading of the current rope, driven by the play controller's frame loop: its rim
// turns towards the warning colour once less than a fifth of its resistance is left, fully
// when 5 or less is left.
#include <ostream>

#include "engine/color.h"
#include "gameplay/rope.h"
#include "gameplay/rope_collision_checker.h"
#include "gameplay/rope_tension_controller.h"
#include "support/case_name.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

struct ShadingCase {
  const char* name;
  std::int32_t remaining;  // of a resistance of 100: the threshold is 20
  float shade;             // how far the rim has turned to the warning colour
  friend void PrintTo(const ShadingCase& c, std::ostream* out) { *out << c.name; }
};

class WarningShadingTest : public PlayTest, public ::testing::WithParamInterface<ShadingCase> {};

TEST_P(WarningShadingTest, TheRimTurnsOnlyBelowAFifthOfTheResistance) {
  LaunchPlay();
  // No ball may weigh on the rope but the value set here.
  eng().GetScene().FindFirst<RopeCollisionChecker>()->SetEnabled(false);
  ASSERT_TRUE(FramesUntil([&] { return manager().ropes.size() == 3 && manager().canSpawnBalls; }, 240));
  Frames(60);  // the ropes are placed: their warning colour is set
  Rope& rope = *manager().CurrentRope()->object().Find<Rope>();
  const RopeTensionController& tension = *rope.object().Find<RopeTensionController>();
  ASSERT_NE(tension.normalColor, tension.tensionColor);
  rope.ropeResistance = 100;
  manager().currentRopeId = rope.iD;
  balls().totalBallCountValue = 100 - GetParam().remaining;
  Frames(1);
  EXPECT_EQ(manager().RemainingRopeResistance(), GetParam().remaining);
  const engine::Color rim = tension.localMaterial->GetColor("_FresnelColor");
  const engine::Color expected = engine::Lerp(tension.normalColor, tension.tensionColor, GetParam().shade);
  for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(rim[channel], expected[channel], 1e-5f) << channel;
  EXPECT_NEAR(tension.localMaterial->GetFloat("_FresnelPower"),
              tension.maxFresnelPower + GetParam().shade * (tension.minFresnelPower - tension.maxFresnelPower), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Remaining, WarningShadingTest,
                         ::testing::Values(ShadingCase{"WellAbove", 60, 0.0f}, ShadingCase{"AtTheThreshold", 20, 0.0f},
                                           ShadingCase{"JustBelow", 19, 5.0f / 19.0f}, ShadingCase{"Ten", 10, 0.5f},
                                           ShadingCase{"FiveLeft", 5, 1.0f}, ShadingCase{"OneLeft", 1, 1.0f}),
                         test_support::CaseName{});

}  // namespace
}  // namespace play_testing
