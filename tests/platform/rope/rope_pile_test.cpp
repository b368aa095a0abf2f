#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "rope/testing/pile_rest.h"
#include "rope/testing/scene_desc.h"
#include "rope/testing/sim_scene.h"
#include "rope/testing/stream_driver.h"
#include "support/case_name.h"

namespace rope::testing {
namespace {

TEST(RopePile, StiffRopeHoldsTheFullPileUnderTwoPercentStrain) {
  const SceneDesc desc = CapScene();
  SimScene scene(desc);
  scene.Steps(desc.settleSteps);
  const RopeActor& top = *scene.Ropes().front().actor;
  EXPECT_LT(top.MaxElementStrain(), 0.02f);
  // The pile rests on the top rope: every ball above the second rope.
  for (const physics::SphereId ball : scene.Balls()) {
    EXPECT_GT(scene.World().Position(ball).y, -1.5f);
  }
}

TEST(RopePile, CompliantRopeStretchesUnderThePile) {
  SceneDesc desc = CapScene();
  desc.ropes.front().stretchCompliance = 1e-4f;
  SimScene scene(desc);
  scene.Steps(desc.settleSteps);
  const float strain = scene.Ropes().front().actor->MaxElementStrain();
  EXPECT_GT(strain, 0.05f);
  EXPECT_TRUE(scene.AllFinite());
}

// The cap pile under the stream with a tear every few seconds: one simulated minute here
// (bench_physics --soak 600 runs the full ten minutes).
TEST(RopePile, SoakWithTearsStaysFiniteAndInsideTheShaft) {
  SimScene scene(CapScene());
  StreamDriver driver(scene, StreamSettings{});
  constexpr float kSeconds = 60.0f;
  float fastest = 0.0f;
  float widest = 0.0f;
  while (driver.Time() < kSeconds) {
    driver.Step();
    for (const physics::SphereId ball : scene.Balls()) {
      fastest = std::max(fastest, glm::length(scene.World().Velocity(ball)));
      widest = std::max(widest, std::fabs(scene.World().Position(ball).x));
    }
  }
  EXPECT_GE(driver.TearCount(), 10);
  EXPECT_TRUE(scene.AllFinite());
  EXPECT_EQ(scene.World().NonFiniteRepairs() + scene.GetSolver().NonFiniteRepairs(), 0u);
  EXPECT_LE(fastest, physics::WorldDef{}.maxSpeed + 1e-3f);
  EXPECT_LT(widest, ShaftLayout::kWallInnerX);
}

// The cap pile with every ball nudged sideways by up to a millimetre: a second pile, to show the
// rest is no lucky draw of a chaotic pile.
SceneDesc NudgedCapScene() {
  SceneDesc desc = CapScene();
  for (physics::SphereDef& ball : desc.balls) {
    ball.position.x += 1e-3f * std::sin(7.0f * ball.position.y);
  }
  return desc;
}

struct RestCase {
  const char* name;
  SceneDesc (*scene)();
  friend void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }
};

class PileComesToRest : public ::testing::TestWithParam<RestCase> {};

// The cap pile dropped on the top rope rests as it does on a floor: 30 s after it formed, at
// most 5 % of its balls still move faster than 1 cm/s.
TEST_P(PileComesToRest, ThirtySecondsAfterItFormed) {
  const PileRest rest = MeasurePileRest(GetParam().scene(), 30.0f);
  ASSERT_GT(rest.formedAt, 0.0f);
  EXPECT_LE(rest.movingShare, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Piles, PileComesToRest,
                         ::testing::Values(RestCase{"OnTheTopRope", CapScene},
                                           RestCase{"NudgedOnTheTopRope", NudgedCapScene},
                                           RestCase{"OnAFloor", FloorPileScene}),
                         test_support::CaseName{});

std::uint64_t StreamHash(std::uint32_t seed, int steps) {
  SimScene scene(StreamScene());
  StreamSettings settings;
  settings.seed = seed;
  settings.tearInterval = 1.5f;
  StreamDriver driver(scene, settings);
  for (int i = 0; i < steps; ++i) {
    driver.Step();
  }
  return scene.StateHash();
}

TEST(RopePile, SameInputsGiveBitIdenticalRuns) {
  constexpr int kSteps = 300;  // five seconds: spawns, landings and three tears
  const std::uint64_t first = StreamHash(7, kSteps);
  EXPECT_EQ(first, StreamHash(7, kSteps));
  EXPECT_NE(first, StreamHash(8, kSteps));
}

}  // namespace
}  // namespace rope::testing
