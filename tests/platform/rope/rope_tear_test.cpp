/*
 * Checks what a tear does to a hanging rope: how its halves settle, what becomes of a ball resting
 * on it, which element indices are refused, and how a new blueprint undoes it. The tests share the
 * fixture's solver, world and warning capture. Where motion matters, they run the simulation to
 * let things settle, tear, and run again before measuring.
 */
#include <gtest/gtest.h>

#include "support/rope_test.h"

namespace rope::test {
namespace {

using RopeTear = test_support::RopeTest;

TEST_F(RopeTear, BothHalvesHangFromTheirEnds) {
  RopeActor& rope = HangRope(2.0f, 0.3f, 41);
  Run(2.0f);
  ASSERT_EQ(rope.Elements().size(), 40u);
  // Taken before the tear as the unit for both halves: 40 elements less the torn one leaves 20 +
  // 19 = 39.
  const float elementRest = rope.Elements()[0].restLength;
  ASSERT_TRUE(rope.Tear(20));  // between particles 20 and 21
  EXPECT_EQ(rope.Elements().size(), 39u);
  Run(12.0f);
  // Each half hangs straight down from its anchor: particles 0-20 (20 elements) on the left,
  // 21-40 (19 elements) on the right.
  const glm::vec3 leftEnd = ParticleOf(rope, 20);
  const glm::vec3 rightEnd = ParticleOf(rope, 21);
  const float leftLength = 20.0f * elementRest;
  const float rightLength = 19.0f * elementRest;
  EXPECT_NEAR(leftEnd.y, -leftLength, 0.01f * leftLength);
  EXPECT_NEAR(rightEnd.y, -rightLength, 0.01f * rightLength);
  EXPECT_NEAR(leftEnd.x, -2.0f, 0.1f);
  EXPECT_NEAR(rightEnd.x, 2.0f, 0.1f);
  EXPECT_NEAR(rope.CurrentLength(), rope.RestLength(), 0.002f * rope.RestLength());
}

TEST_F(RopeTear, TornRopeDropsItsBall) {
  RopeActor& rope = HangRope(2.0f, 0.3f, 41);
  const physics::SphereId ball = DropBall({0.0f, 0.5f, 0.0f});
  Run(3.0f);
  const float restingY = world.Position(ball).y;
  // The ball starts at 0.5, so this shows the rope caught it; without that, the later drop would
  // prove nothing about the tear.
  EXPECT_GT(restingY, -1.0f);
  rope.Tear(20);
  Run(1.0f);
  EXPECT_LT(world.Position(ball).y, restingY - 2.0f);
}

TEST_F(RopeTear, RejectsElementsOutOfRange) {
  RopeActor& rope = HangRope(2.0f, 0.3f, 41);
  EXPECT_FALSE(rope.Tear(-1));
  // Valid indices run from 0 to 39, so 40 is the first one past the end.
  EXPECT_FALSE(rope.Tear(40));
  EXPECT_EQ(rope.Elements().size(), 40u);
  EXPECT_EQ(ropeWarnings.Count(), 2u);
}

TEST_F(RopeTear, NewBlueprintRestoresTheRopeInPlace) {
  RopeActor& first = HangRope(2.0f, 0.3f, 41);
  RopeActor& second = HangRope(2.0f, 0.3f, 41);
  first.Tear(10);
  first.SetBlueprint(first.Blueprint());
  EXPECT_EQ(first.Elements().size(), 40u);
  ASSERT_EQ(solver.Actors().size(), 2u);
  EXPECT_EQ(solver.Actors()[0], &first);
  EXPECT_EQ(solver.Actors()[1], &second);
}

}  // namespace
}  // namespace rope::test
