/*
 * Checks that the solver's flat particle arrays stay packed and in step with their actors as ropes
 * are removed, destroyed or given a new blueprint. A rope holds one unbroken block of slots, in
 * actor order, so a change to one rope shifts the blocks behind it. Other tests check what has to
 * survive stepping or repacking, such as drawing frames, attachments and inverse masses written
 * from outside.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "support/rope_test.h"

namespace rope::test {
namespace {

using RopeSolverLayout = test_support::RopeTest;

// Walks the actors in order with one running slot number: after ropes of 20 and 25 particles, the
// second rope's particle 0 must sit in slot 20. The final count catches slots left over behind the
// last actor. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectTablesMatch(const Solver& solver) {
  std::size_t particle = 0;
  for (RopeActor* actor : solver.Actors()) {
    ASSERT_EQ(actor->GetSolver(), &solver);
    for (int k = 0; k < actor->ParticleCount(); ++k, ++particle) {
      EXPECT_EQ(actor->SolverIndices()[static_cast<std::size_t>(k)], static_cast<int>(particle));
      EXPECT_EQ(solver.ParticleToActor()[particle].actor, actor);
      EXPECT_EQ(solver.ParticleToActor()[particle].indexInActor, k);
      EXPECT_EQ(solver.Simplices()[particle], static_cast<int>(particle));
    }
  }
  EXPECT_EQ(particle, solver.ParticleCount());
}

TEST_F(RopeSolverLayout, RemovingAnActorCompactsAndKeepsTheOthersInOrder) {
  RopeActor& first = HangRope(3.0f, 0.6f, 20);
  RopeActor& second = HangRope(3.0f, 0.6f, 30);
  RopeActor& third = HangRope(3.0f, 0.6f, 25);
  Run(1.0f);
  const glm::vec3 thirdMiddle = ParticleOf(third, 12);
  // The third rope's block moves from slots 50 to 74 down to 20 to 44, so its particle 12 goes
  // from slot 62 to 32.
  solver.RemoveActor(second);
  ASSERT_EQ(solver.Actors().size(), 2u);
  EXPECT_EQ(solver.Actors()[0], &first);
  EXPECT_EQ(solver.Actors()[1], &third);
  EXPECT_EQ(second.GetSolver(), nullptr);
  EXPECT_TRUE(second.SolverIndices().empty());
  EXPECT_EQ(ParticleOf(third, 12), thirdMiddle);  // state moves with the particles
  ExpectTablesMatch(solver);
}

// Each particle's drawing frame has its x along the rope through its neighbours, as the rope lies
// after the last step, also once the layout has been packed anew (another rope removed); a frame
// written by the game holds until the next step, which turns it back along the rope.
TEST_F(RopeSolverLayout, DrawingFramesRunAlongTheRopeAfterEveryStep) {
  HangRope(3.0f, 0.6f, 20);
  RopeActor& rope = HangRope(3.0f, 0.9f, 30);
  const auto expectFramesAlong = [&](const char* when) {
    // Fetched at each call, since removing the other rope renumbers the slots. The loop leaves out
    // the two end particles, which lack a neighbour on one side.
    const std::span<const int> indices = rope.SolverIndices();
    for (std::size_t k = 1; k + 1 < indices.size(); ++k) {
      const glm::vec3 before(solver.RenderablePositions()[static_cast<std::size_t>(indices[k - 1])]);
      const glm::vec3 after(solver.RenderablePositions()[static_cast<std::size_t>(indices[k + 1])]);
      const glm::quat frame = solver.RenderableOrientations()[static_cast<std::size_t>(indices[k])];
      const glm::vec3 x = frame * glm::vec3(1.0f, 0.0f, 0.0f);
      EXPECT_GT(glm::dot(x, glm::normalize(after - before)), 0.9999f) << when << ", particle " << k;
    }
  };
  Run(0.5f);
  expectFramesAlong("hanging");
  const auto middle = static_cast<std::size_t>(rope.SolverIndices()[15]);
  solver.RenderableOrientations()[middle] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(solver.RenderableOrientations()[middle], glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Run(0.5f);
  expectFramesAlong("stepped after a write");
  // No step runs before the next check, so the packing itself has to carry frames and positions
  // along together.
  solver.RemoveActor(*scene.Ropes().front().actor);
  expectFramesAlong("packed anew");
  Run(0.1f);
  expectFramesAlong("stepped once packed");
}

TEST_F(RopeSolverLayout, DestroyedActorLeavesItsSolver) {
  HangRope(3.0f, 0.6f, 20);
  HangRope(3.0f, 0.6f, 30);
  scene.Ropes().front().actor.reset();
  ASSERT_EQ(solver.Actors().size(), 1u);
  EXPECT_EQ(solver.ParticleCount(), 30u);
  ExpectTablesMatch(solver);
  Run(0.5f);  // its attachments outlive it harmlessly
}

TEST_F(RopeSolverLayout, NewBlueprintRebuildsInPlaceAndAttachmentsFollowTheirGroups) {
  RopeActor& first = HangRope(3.0f, 0.6f, 20);
  RopeActor& second = HangRope(3.0f, 0.6f, 20);
  Run(0.5f);
  RopeBlueprintDef longer;
  longer.particleCount = 50;
  longer.groupCount = 9;
  first.SetPlacement({0.0f, 1.0f, 0.0f});
  // Growing from 20 to 50 particles pushes the second rope from slots 20 to 39 up to 50 to 69. Its
  // end, now in slot 69, must still be held at x = 3.
  first.SetBlueprint(RopeBlueprint(longer));
  ASSERT_EQ(solver.Actors()[0], &first);
  EXPECT_EQ(first.ParticleCount(), 50);
  ExpectTablesMatch(solver);
  // Re-point the second attachment at the new last group; the first still holds group 0.
  ParticleAttachment& end = SecondEnd(0);
  end.SetGroup(8);
  end.SetTarget({2.0f, 0.0f, 0.0f});
  Run(1.0f);
  EXPECT_EQ(ParticleOf(first, 49), glm::vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(ParticleOf(first, 0), glm::vec3(-3.0f, 0.0f, 0.0f));
  EXPECT_EQ(ParticleOf(second, 19), glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(RopeSolverLayout, AttachmentToAMissingGroupPinsNothingAndWarnsOnce) {
  RopeActor& rope = HangRope(3.0f, 0.6f, 20);
  SecondEnd(0).SetGroup(42);
  Run(1.0f);
  EXPECT_LT(ParticleOf(rope, 19).y, -1.0f);  // that end fell
  // Counted after a full second of stepping, so a warning repeated at each step would fail here.
  EXPECT_EQ(ropeWarnings.Count(), 1u);
}

TEST_F(RopeSolverLayout, WrittenZeroInverseMassesHoldParticlesInPlace) {
  RopeActor& rope = HangRope(3.0f, 0.6f, 40);
  Run(0.5f);
  std::vector<glm::vec3> before;
  for (const int index : rope.SolverIndices()) {
    // An inverse mass of 0 means infinite mass, so neither gravity nor the ball moves the particle
    // and the positions can be compared exactly. The written zeros must also last through the two
    // seconds of stepping.
    solver.InvMasses()[static_cast<std::size_t>(index)] = 0.0f;
    before.push_back(solver.Positions()[static_cast<std::size_t>(index)]);
  }
  const physics::SphereId ball = DropBall({0.0f, 0.5f, 0.0f});
  Run(2.0f);
  for (int k = 0; k < rope.ParticleCount(); ++k) {
    EXPECT_EQ(ParticleOf(rope, k), before[static_cast<std::size_t>(k)]);
  }
  EXPECT_GT(world.Position(ball).y, -0.7f);  // still held by the frozen rope
}

}  // namespace
}  // namespace rope::test
