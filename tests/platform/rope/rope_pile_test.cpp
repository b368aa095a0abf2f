#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "rope/testing/scene_desc.h"
#include "rope/testing/sim_scene.h"
#include "rope/testing/stream_driver.h"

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
