/*
 * Checks the arithmetic that decides how much a rope withstands, how much of that is left, and the
 * masses that follow from it. Each test sets the manager's public fields, calls one calculation
 * and reads the result at once, so that no frame of the running play can change the inputs in
 * between.
 */
#include "gameplay/ball.h"
#include "gameplay/rope.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

class ResistanceRulesTest : public PlayTest {
 protected:
  void SetUp() override {
    LaunchPlay();
    Frames(1);
  }
};

// The raw value is id * (id + increase) and stays in ropeResistance; the returned one is cut to
// tens, plus ten. Increase 3 and id 3 give 18, then 10 + 10 = 20. An exact multiple still gains
// ten: 70 becomes 80.
TEST_F(ResistanceRulesTest, NewFormulaRoundsDownToTensPlusTen) {
  struct Case {
    int increase, id, resistance, raw;
  };
  const Case cases[] = {{3, 1, 10, 4},  {3, 2, 20, 10}, {3, 3, 20, 18},  {3, 7, 80, 70},  {0, 1, 10, 1},
                        {0, 4, 20, 16}, {0, 5, 30, 25}, {0, 10, 110, 100}, {5, 5, 60, 50}, {5, 10, 160, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "increase " << c.increase << " id " << c.id);
    manager().ropeResistanceIncreaseValue = c.increase;
    EXPECT_EQ(manager().CalculateRopeResistanceNewFormula(c.id), c.resistance);
    EXPECT_EQ(manager().ropeResistance, c.raw);
  }
}

TEST_F(ResistanceRulesTest, SecondFormulaAndItsParts) {
  manager().ropeStrength = 2;
  manager().ropeResistanceMultiplier = 3;
  manager().ropeIncreaseAmount = 5;
  manager().ropeIncreaseMultiplier = 2;
  EXPECT_EQ(manager().CalculateRopeResistance(4), 188);
  EXPECT_EQ(manager().GetMultiplier(0), 1);
  EXPECT_EQ(manager().GetMultiplier(-2), 1);
  EXPECT_EQ(manager().CalculateIncreaseAmount(0, 99), 0);
  // 65536 squared is 2^32, whose low 32 bits are all zero.
  manager().ropeStrength = 1 << 16;
  EXPECT_EQ(manager().GetMultiplier(2), 0) << "32-bit products wrap around";
}

TEST_F(ResistanceRulesTest, RemainingResistanceCountsOnlyForTheTouchedRope) {
  ASSERT_TRUE(FramesUntil([&] { return manager().CurrentRope() != nullptr; }, 10));
  Rope* current = manager().CurrentRope()->object().Find<Rope>();
  current->ropeResistance = 30;
  Frames(1);
  // The count is set after the frame, so the spawner cannot change it before the read. 30 - 12
  // leaves 18; a count of 40 gives -10, as the result is not held at zero.
  balls().totalBallCountValue = 12;
  manager().currentRopeId = current->iD;
  EXPECT_EQ(manager().RemainingRopeResistance(), 18);
  manager().currentRopeId = current->iD + 1;
  EXPECT_EQ(manager().RemainingRopeResistance(), 30);
  manager().currentRopeId = current->iD;
  balls().totalBallCountValue = 40;
  EXPECT_EQ(manager().RemainingRopeResistance(), -10);
}

// The mass is 1.0 - 0.8 * remaining / 50, with the fraction held between 0 and 1: 25 points give
// 0.6, 80 gives the minimum and -5 the maximum.
TEST_F(ResistanceRulesTest, ParticleMassBlendsFromMaxToMinOverFiftyPoints) {
  manager().minMass = 0.2f;
  manager().maxMass = 1.0f;
  const std::pair<float, float> cases[] = {{25, 0.6f}, {50, 0.2f}, {80, 0.2f}, {0, 1.0f}, {-5, 1.0f}};
  for (auto [remaining, mass] : cases) {
    manager().CalculateParticleMass(remaining);
    EXPECT_NEAR(manager().particleMass, mass, 1e-6f) << remaining;
  }
}

TEST_F(ResistanceRulesTest, BallMassesFollowContactsAndCuts) {
  manager().SetBallMass(1.0f);  // no balls yet: nothing happens
  // Waiting for two live balls gives the loops below something to check.
  ASSERT_TRUE(FramesUntil([&] { return balls().LiveBallCount() >= 2; }, 300));
  manager().ResetBallMass();
  for (const auto& ball : balls().balls) EXPECT_EQ(ball->Rigidbody()->Mass(), 0.0f);
  manager().SetBallMass(1.0f);
  for (const auto& ball : balls().balls) EXPECT_EQ(ball->Rigidbody()->Mass(), 1.0f);
}

}  // namespace
}  // namespace play_testing
