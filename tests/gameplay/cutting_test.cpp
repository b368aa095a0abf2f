/*
 * Cuts ropes in a running play without waiting for balls to wear them down, then follows the
 * stack, the tear log, the camera and the effects frame by frame. BuildStack launches the play and
 * has to come first; ExhaustCurrentRope then sets up a cut that happens in the next frame. After a
 * cut, one more frame must pass before the next rope is current and can be exhausted. The sale
 * tests call RemoveAllRopes and ResetCamera themselves and watch when balls are allowed again.
 */
#include <set>

#include "engine/camera.h"
#include "engine/renderers.h"
#include "gameplay/rope.h"
#include "gameplay/rope_cutter.h"
#include "gameplay/rope_point.h"
#include "support/game_test.h"
#include "support/rope_state.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

class CuttingTest : public PlayTest {
 protected:
  void BuildStack(int count) {
    LaunchPlay();
    // The count is set before the first frame after the launch, so that the stack is built to this
    // size from the start.
    manager().ropeCount = count;
    ASSERT_TRUE(FramesUntil([&] { return manager().ropes.size() == static_cast<std::size_t>(count) && manager().canSpawnBalls; }, 240));
    Frames(60);  // the ropes are placed
  }
  // Makes the current rope's remaining resistance 0: the next frame cuts it.
  void ExhaustCurrentRope() {
    Rope* rope = manager().CurrentRope()->object().Find<Rope>();
    manager().currentRopeId = rope->iD;
    balls().totalBallCountValue = rope->ropeResistance;
  }
  // Lists the ids in stack order with the current rope first, so a comparison shows both which
  // rope left and where a new one joined.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const auto& rope : manager().ropes) ids.push_back(rope->object().Find<Rope>()->iD);
    return ids;
  }
  float CameraY() { return eng().GetScene().MainCamera()->transform().Position().y; }
};

// A game left on tears rope after rope for days; the record of its tears keeps the count and
// only the last thousand, oldest first.
TEST_F(CuttingTest, TheTearsOfALongGameAreCountedAndTheLastThousandKept) {
  BuildStack(3);
  constexpr int kTears = static_cast<int>(vesk::game::TearLog::kKept) + 200;
  std::vector<int> torn;
  std::vector<double> tornAt;
  for (int i = 0; i < kTears; ++i) {
    Frames(1);  // the next rope becomes the current one
    torn.push_back(manager().CurrentRope()->object().Find<Rope>()->iD);
    ExhaustCurrentRope();
    Frames(1);
    // Read straight after the frame of the cut, while the clock still shows the time the log
    // recorded for it.
    tornAt.push_back(eng().GetTime().GameSeconds());
    ASSERT_EQ(manager().TearCount(), i + 1);
  }
  const vesk::game::TearLog& tears = manager().Tears();
  // Of 1200 tears the log keeps 1000 and drops the first 200, so its oldest entry is the one at
  // index 200 of the lists gathered here.
  EXPECT_EQ(tears.Dropped(), 200);
  EXPECT_EQ(tears.RopeIds(), std::vector<int>(torn.end() - 1000, torn.end()));
  ASSERT_EQ(tears.GameSeconds().size(), 1000u);
  EXPECT_DOUBLE_EQ(tears.GameSeconds().back(), tornAt.back());
  EXPECT_DOUBLE_EQ(tears.GameSeconds().front(), tornAt[200]);
  EXPECT_EQ(tears.RopeIds().back(), kTears) << "rope after rope of one play";
}

TEST_F(CuttingTest, CutKeepsAStackOfThreeAndCleansUpOnTime) {
  BuildStack(3);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
  // These references turn false once their object is destroyed, which lets the test watch the rope
  // and its end points past their removal.
  engine::Ref<engine::SceneObject> torn(manager().ropes.front()->object());
  Rope* tornRope = torn->Find<Rope>();
  engine::Ref<RopePoint> first(tornRope->ropePoint1.Get()), second(tornRope->ropePoint2.Get());
  const float firstX = first->transform().Position().x, secondX = second->transform().Position().x;
  ExhaustCurrentRope();
  Frames(1);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(manager().cutRopeCount, 1);
  EXPECT_EQ(manager().Tears().RopeIds(), std::vector<int>{1});
  // Taken after the cut, when the front is already rope 2: the camera has to come to rest 3 units
  // above the new current rope.
  const float target = manager().ropes.front()->transform().Position().y + 3.0f;
  Frames(29);
  EXPECT_TRUE(torn);
  ASSERT_TRUE(first && second);
  // Nearly 1 unit further out on each side after 29 of the slide's 30 frames.
  EXPECT_NEAR(first->transform().Position().x, firstX - 1.0f, 0.01f);
  EXPECT_NEAR(second->transform().Position().x, secondX + 1.0f, 0.01f);
  Frames(1);
  EXPECT_FALSE(torn) << "the torn rope goes 0.5 s after the cut";
  EXPECT_FALSE(first) << "end points go when their 1 / pointMoveSpeed slide ends";
  EXPECT_FALSE(second);
  // Together with the 30 frames above this makes 60 since the cut, one second, by which time the
  // camera has arrived.
  Frames(30);
  EXPECT_NEAR(CameraY(), target, 1e-4f);
  EXPECT_EQ(eng().Haptics().PlayedCount(haptics::Preset::HeavyImpact), 1u);
}

TEST_F(CuttingTest, CuttingTheLastRopeMovesNothingAndAddsNothing) {
  BuildStack(1);
  const float cameraY = CameraY();
  ExhaustCurrentRope();
  // Longer than the second a camera move takes after a cut, so a move that started here would
  // show.
  Frames(90);
  EXPECT_TRUE(manager().ropes.empty());
  EXPECT_FLOAT_EQ(CameraY(), cameraY);
  // The total counts ropes made, torn ones included: it stays at 1 with the stack empty, and a
  // replacement would have made it 2.
  EXPECT_EQ(ropes().TotalRopeCount(), 1);
}

TEST_F(CuttingTest, AStackOfTwoShrinksToOneWithNoRopeAdded) {
  BuildStack(2);
  ExhaustCurrentRope();
  Frames(1);
  EXPECT_EQ(Ids(), std::vector<int>{2}) << "a rope is added below only while two or more remain";
  EXPECT_EQ(ropes().TotalRopeCount(), 2);
}

TEST_F(CuttingTest, RemoveAllRopesClearsTheStackAfterATenthOfASecond) {
  BuildStack(4);
  // The manager's list empties at once, while the objects live on for six frames, so they need
  // references of their own.
  std::vector<engine::Ref<engine::SceneObject>> objects;
  for (const auto& rope : manager().ropes) objects.emplace_back(rope->object());
  manager().cutRopeCount = 2;
  manager().RemoveAllRopes();
  EXPECT_TRUE(manager().ropes.empty());
  EXPECT_EQ(manager().cutRopeCount, 0);
  Frames(5);
  for (const auto& object : objects) EXPECT_TRUE(object);
  Frames(1);
  for (const auto& object : objects) EXPECT_FALSE(object);
}

TEST_F(CuttingTest, AfterASaleBallsWaitForTheWholeFreshStack) {
  BuildStack(3);
  // This cut moves the camera away from its start, so the return to 5 below is a real move.
  ExhaustCurrentRope();
  Frames(90);
  manager().RemoveAllRopes();
  balls().totalBallCountValue = 77;
  manager().ResetCamera();
  EXPECT_FALSE(manager().canSpawnBalls);
  Frames(59);
  EXPECT_TRUE(manager().ropes.empty());
  Frames(1);
  EXPECT_FLOAT_EQ(CameraY(), 5.0f);
  EXPECT_EQ(balls().totalBallCountValue, 0);
  EXPECT_EQ(manager().ropes.size(), 1u) << "the new stack's first rope is made at once";
  // A rope torn before the stack is whole would never be replaced.
  std::size_t ropesWhenBallsCome = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Noted on every probe before the flag is read, so the value kept is the stack size in the
        // very frame balls are allowed.
        ropesWhenBallsCome = manager().ropes.size();
        return manager().canSpawnBalls;
      },
      120));
  EXPECT_EQ(ropesWhenBallsCome, 3u);
}

// With no stack to build (no ropes asked for, or a spawner that may not spawn) nothing would let
// the balls come later: they come back with the camera.
TEST_F(CuttingTest, AfterASaleWithNoStackToBuildBallsComeBackWithTheCamera) {
  for (const bool spawnerMaySpawn : {true, false}) {
    SCOPED_TRACE(spawnerMaySpawn ? "no ropes asked for" : "spawning off");
    BuildStack(3);
    manager().RemoveAllRopes();
    // Lowered only now, because BuildStack needs its own count to finish. The other case leaves
    // the count at 3 and turns the spawner off instead.
    if (spawnerMaySpawn) manager().ropeCount = 0;
    ropes().canSpawn = spawnerMaySpawn;
    manager().ResetCamera();
    EXPECT_FALSE(manager().canSpawnBalls);
    Frames(60);
    EXPECT_FLOAT_EQ(CameraY(), 5.0f);
    EXPECT_TRUE(manager().canSpawnBalls);
    EXPECT_TRUE(manager().ropes.empty());
  }
}

// Tears in quick succession: each burst is at its own rope's tear, while the rope torn before
// is still in the solver (it falls away for half a second).
TEST_F(CuttingTest, TheTearEffectBurstsAtTheTearOfTheRopeThatTore) {
  BuildStack(3);
  for (int cut = 0; cut < 3; ++cut) {
    SCOPED_TRACE(cut);
    rope::SimulatedRope& torn = *manager().ropes.front();
    ASSERT_EQ(manager().CurrentRope(), &torn);
    // A copy, because the tear removes an element from the rope; comparing the two lists
    // afterwards tells which one went.
    const std::vector<rope::StructuralElement> before(torn.Elements().begin(), torn.Elements().end());
    ExhaustCurrentRope();
    Frames(1);
    ASSERT_EQ(torn.Elements().size() + 1, before.size()) << "one element is torn";
    const rope::StructuralElement& tornElement = before[test_support::TornElement(before, torn)];
    // Read in the frame of the tear, before the rope falls further and its particles leave the
    // place of the burst.
    const std::vector<glm::vec3> particles = test_support::ParticlesOf(torn);
    const auto at = [&](int particle) { return particles[static_cast<std::size_t>(particle)]; };
    const glm::vec3 tear = 0.5f * (at(tornElement.particle1) + at(tornElement.particle2));
    const engine::ParticleEffect& burst = *torn.object().Find<RopeCutter>()->ropeTearParticle;
    // Each rope carries its own effect, so the count is 1 at every cut and does not add up over
    // the loop.
    EXPECT_EQ(burst.PlayCount(), 1);
    EXPECT_LT(glm::distance(burst.transform().Position(), tear), 1e-4f);
    Frames(1);  // the next rope becomes current
  }
}

TEST_F(CuttingTest, TearsFallAtLeastSevenElementsFromEitherEnd) {
  BuildStack(3);
  RopeCutter& cutter = *manager().ropes.front()->object().Find<RopeCutter>();
  std::set<int> torn;
  // With 30 elements the allowed indices run from 7 to 30 - 1 - 7 = 22, which is 16 values; 2000
  // draws are plenty to meet them all.
  for (int draw = 0; draw < 2000; ++draw) torn.insert(cutter.TearIndexFor(30));
  EXPECT_EQ(torn.size(), 16u);
  EXPECT_EQ(*torn.begin(), 7);
  EXPECT_EQ(*torn.rbegin(), 22);
  // For 14 elements the same margins would give 7 to 6, an empty range, so the answer is 14 / 2 =
  // 7.
  EXPECT_EQ(cutter.TearIndexFor(14), 7) << "no room between the margins: the middle element";
}

TEST_F(CuttingTest, GetRopeAnswersNoneWhenNotAsked) {
  BuildStack(3);
  EXPECT_EQ(manager().GetRope(false, 0), nullptr);
  EXPECT_EQ(manager().GetRope(true, 1), manager().ropes[1].Get());
  // An index past the three ropes gives null instead of reading beyond the list.
  EXPECT_EQ(manager().GetRope(true, 7), nullptr);
}

}  // namespace
}  // namespace play_testing
