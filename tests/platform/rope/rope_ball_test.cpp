#include <cmath>

#include <gtest/gtest.h>

#include "rope/testing/fast_drop.h"
#include "support/rope_test.h"

namespace rope::test {
namespace {

struct FastBallCase {
  float launchSpeed;  // downwards
  float x;            // where it meets the rope: on a particle, between two, near an end
  friend void PrintTo(const FastBallCase& c, std::ostream* out) { *out << c.launchSpeed << " units/s at x " << c.x; }
};

class FastBall : public test_support::RopeTest, public ::testing::WithParamInterface<FastBallCase> {};

// The game launches balls at up to 30 units/s; the speed cap makes faster ones safe too.
TEST_P(FastBall, DoesNotPassThroughTheRope) {
  RopeActor& rope = HangRope(3.0f, 0.3f, 60, 0.04f);
  Run(1.0f);
  const physics::SphereId ball = DropBall({GetParam().x, 4.0f, 0.0f}, {0.0f, -GetParam().launchSpeed, 0.0f});
  Run(3.0f);
  const glm::vec3 position = world.Position(ball);
  // Find the rope under the ball and check the ball lies on top of it.
  int under = 0;
  for (int i = 1; i < rope.ParticleCount(); ++i) {
    if (std::fabs(ParticleOf(rope, i).x - position.x) < std::fabs(ParticleOf(rope, under).x - position.x)) {
      under = i;
    }
  }
  EXPECT_GT(position.y, ParticleOf(rope, under).y);
  EXPECT_EQ(world.NonFiniteRepairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Launches, FastBall,
                         ::testing::Values(FastBallCase{30.0f, 0.0f}, FastBallCase{30.0f, 0.0508f},
                                           FastBallCase{30.0f, 2.8f}, FastBallCase{60.0f, 1.03f},
                                           FastBallCase{200.0f, -0.51f}));

// Volleys of balls fired straight down across the whole empty stack, at the game's fast launch
// and at the speed cap, at the game's step and at longer ones up to the longest the program
// accepts (--fixed-step 0.1): every ball is still there at the count, and the top rope caught it.
struct FastDropCase {
  float dt;
  float speed;
  friend void PrintTo(const FastDropCase& c, std::ostream* out) { *out << c.speed << " units/s, step " << c.dt << " s"; }
};

class FastDrop : public ::testing::TestWithParam<FastDropCase> {};

TEST_P(FastDrop, NoBallPassesTheTopRope) {
  testing::FastDropSettings settings;
  settings.speed = GetParam().speed;
  settings.dt = GetParam().dt;
  const testing::FastDropResult result = testing::RunFastDrop(settings);
  EXPECT_EQ(result.counted, settings.volleys * settings.ballsPerVolley);
  EXPECT_EQ(result.passed, 0);
  EXPECT_TRUE(result.allFinite);
}

constexpr float kGameStep = 1.0f / 60.0f;
constexpr float kLongestStep = 0.1f;
constexpr float kCap = physics::WorldDef{}.maxSpeed;

INSTANTIATE_TEST_SUITE_P(Steps, FastDrop,
                         ::testing::Values(FastDropCase{kGameStep, testing::ShaftLayout::kFastLaunchSpeed},
                                           FastDropCase{kGameStep, kCap}, FastDropCase{1.0f / 30.0f, kCap},
                                           FastDropCase{0.05f, testing::ShaftLayout::kFastLaunchSpeed},
                                           FastDropCase{kLongestStep, testing::ShaftLayout::kFastLaunchSpeed},
                                           FastDropCase{kLongestStep, kCap}));

// A step longer than the solver holds is taken as equal steps no longer than that, and no more
// of them than needed.
TEST(WorldSteps, ALongStepIsTakenAsAsManyAsKeepEachWithinTheLongestTheSolverHolds) {
  const physics::World world;
  const float longest = world.Def().maxStep;
  EXPECT_EQ(world.StepsIn(kGameStep), 1);
  EXPECT_EQ(world.StepsIn(0.001f), 1);
  for (const float dt : {1.0f / 30.0f, 0.05f, 0.07f, kLongestStep}) {
    const int steps = world.StepsIn(dt);
    EXPECT_LE(dt / static_cast<float>(steps), longest * 1.0001f) << dt;
    EXPECT_GT(dt / static_cast<float>(steps - 1), longest) << dt << ": no more than needed";
  }
}

struct MassCase {
  const char* name;
  float mass;
  friend void PrintTo(const MassCase& c, std::ostream* out) { *out << c.name; }
};

class MasslessBallOnRope : public test_support::RopeTest, public ::testing::WithParamInterface<MassCase> {};

// The game zeroes ball masses after a cut: such a ball must weigh on the rope like a unit mass.
TEST_P(MasslessBallOnRope, WeighsOnTheRopeLikeAUnitMass) {
  RopeActor& rope = HangRope(3.0f, 0.6f, 60);
  const physics::SphereId ball = DropBall({0.2f, 1.0f, 0.0f}, glm::vec3(0.0f), GetParam().mass);
  // The same rope and a unit-mass ball in a scene of their own.
  rope::testing::SimScene reference{rope::testing::SceneDesc{}};
  reference.AddRope(test_support::HungRope(3.0f, 0.6f, 60));
  const physics::SphereId referenceBall = reference.AddBall(test_support::PlanarBall({0.2f, 1.0f, 0.0f}));
  for (int i = 0; i < 180; ++i) {
    scene.Step();
    reference.Step();
  }
  EXPECT_EQ(world.Position(ball), reference.World().Position(referenceBall));
  EXPECT_GT(world.Position(ball).y, ParticleOf(rope, 31).y);
  const float storedMass = world.Mass(ball);
  EXPECT_TRUE(storedMass == GetParam().mass || (std::isnan(storedMass) && std::isnan(GetParam().mass)));
}

INSTANTIATE_TEST_SUITE_P(Masses, MasslessBallOnRope,
                         ::testing::Values(MassCase{"Zero", 0.0f}, MassCase{"Negative", -2.0f},
                                           MassCase{"NotANumber", std::nanf("")}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rope::test
