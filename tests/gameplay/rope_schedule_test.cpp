/*
 * Checks what a spawned rope gets: its colour and thickness from a running schedule, its number
 * and place in the stack, and the shading and end rotation that follow its tension. The schedule
 * tests call a lone spawner directly, the stack tests launch the whole play, and the tension tests
 * assemble a single rope by hand. The schedule keeps its state in the spawner's counters, so each
 * call continues from the one before and the order of calls matters.
 */
#include "engine/ui.h"
#include "gameplay/rope.h"
#include "gameplay/rope_info.h"
#include "gameplay/rope_point.h"
#include "gameplay/rope_tension_controller.h"
#include "support/game_test.h"

namespace play_testing {

using PlayTest = test_support::GameTest;

namespace {

using ColourSchedule = test_support::EngineTest;
using ThicknessSchedule = test_support::EngineTest;
using TensionController = test_support::EngineTest;
using RopePointTurning = test_support::EngineTest;

// The shade moves on at even counts, except at 0. It runs from 0 to 4, then count 10 starts the
// next gradient at shade 0, and count 30 comes back to the first gradient.
TEST_F(ColourSchedule, WorkedExampleOfAStackThenOneRopePerCut) {
  RopeSpawner& spawner = engine.GetScene().CreateObject().Add<RopeSpawner>();
  spawner.ropeGradientColorChangeRate = 2;
  spawner.ropeMainColorChangeRate = 3;
  // The member names cross over: gradient is compared with ropeMainColorChangeCount and shade with
  // ropeGradientColorChangeCount. The first three ropes read id - 1, and from rope 4 on each reads
  // its own id, which is why no rope reads count 3.
  struct Step {
    int id, countRead, gradient, shade;
  };
  const Step steps[] = {{1, 0, 0, 0},  {2, 1, 0, 0},  {3, 2, 0, 1},   {4, 4, 0, 2},   {5, 5, 0, 2},   {6, 6, 0, 3},
                        {8, 8, 0, 4},  {10, 10, 1, 0}, {12, 12, 1, 1}, {20, 20, 2, 0}, {28, 28, 2, 4}, {30, 30, 0, 0}};
  int previousCount = -1;
  // Only the listed ropes are checked, but the counts between them must be played too. For rope 8
  // the loop runs counts 7 and 8, and the second moves the shade from 3 to 4.
  for (const Step& step : steps) {
    // Counts the table skips still move the schedule, as the ropes between them do.
    for (int count = previousCount + 1; count <= step.countRead; ++count)
      if (count != 3) spawner.ArrangeRopeColorCountFor(count);
    previousCount = step.countRead;
    EXPECT_EQ(spawner.ropeMainColorChangeCount, step.gradient) << "rope " << step.id;
    EXPECT_EQ(spawner.ropeGradientColorChangeCount, step.shade) << "rope " << step.id;
  }
}

TEST_F(ColourSchedule, RatesOfZeroAndOne) {
  RopeSpawner& spawner = engine.GetScene().CreateObject().Add<RopeSpawner>();
  spawner.ropeMainColorChangeRate = 0;
  spawner.ropeGradientColorChangeRate = 1;
  for (int n : {0, 1, 2, 4}) {
    spawner.ArrangeRopeColorCountFor(n);
    EXPECT_EQ(spawner.ropeGradientColorChangeCount, 0) << "a main rate of 0 resets every rope";
  }
  // The counters are not reset here; the main rate of 0 has left the shade at 0. With a shade rate
  // of 1 each count after 0 advances it, so count 4 is the third advance and gives shade 3, count
  // 3 being left out.
  spawner.ropeMainColorChangeRate = 2;
  const std::pair<int, int> shades[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}};
  for (auto [count, shade] : shades) {
    spawner.ArrangeRopeColorCountFor(count);
    EXPECT_EQ(spawner.ropeGradientColorChangeCount, shade) << count;
  }
  spawner.ResetColorCounts();
  // A remainder by zero is undefined in C++, so a rate of 0 has to be caught before any division.
  spawner.ropeGradientColorChangeRate = 0;
  for (int n = 1; n < 20; ++n) spawner.ArrangeRopeColorCountFor(n);
  EXPECT_EQ(spawner.ropeGradientColorChangeCount, 0) << "a shade rate of 0 never advances";
  spawner.ropeGradientColorChangeRate = -1;
  // INT32_MIN % -1 is undefined as well, because the quotient does not fit in an int. The case
  // must still count as divisible and advance the shade once.
  spawner.ArrangeRopeColorCountFor(INT32_MIN);
  EXPECT_EQ(spawner.ropeGradientColorChangeCount, 1) << "-1 divides every count";
}

// With a rate of 1 every count is due, so the index goes from 2 to 3, which is the size of the
// list, and wraps to 0.
TEST_F(ThicknessSchedule, WrapsAroundTheBlueprintList) {
  RopeSpawner& spawner = engine.GetScene().CreateObject().Add<RopeSpawner>();
  spawner.ropeBluePrints.resize(3);
  spawner.ropeTicknessChangeRate = 1;
  spawner.ropeTicknessChangeCount = 2;
  spawner.ArrangeRopeTicknessFor(7);
  EXPECT_EQ(spawner.ropeTicknessChangeCount, 0);
}

// There is no SetUp here, since some tests must change the manager between the launch and the
// first frame.
class RopeStackTest : public PlayTest {};

TEST_F(RopeStackTest, FreshStackIsNumberedSpacedAndPlacedBetweenMirroredEndPoints) {
  LaunchPlay();
  Frames(1);
  EXPECT_EQ(manager().ropes.size(), 1u) << "the first rope comes at once";
  ASSERT_TRUE(FramesUntil([&] { return manager().ropes.size() == 3; }, 120));
  Frames(60);
  EXPECT_EQ(ropes().TotalRopeCount(), 3);
  EXPECT_TRUE(manager().canSpawnBalls);
  const float top = ropes().leftSpawnPoint->Position().y;
  for (std::size_t i = 0; i < 3; ++i) {
    rope::SimulatedRope& simulated = *manager().ropes[i];
    const Rope& rope = *simulated.object().Find<Rope>();
    EXPECT_EQ(rope.iD, static_cast<int>(i) + 1);
    EXPECT_EQ(simulated.object().Tag(), "Rope");
    // The first rope hangs 3 below the spawn point, the next ones 6 and 9 below.
    EXPECT_FLOAT_EQ(simulated.transform().Position().y, top - 3.0f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(simulated.transform().Position().x, 0.0f) << "placed between the end points";
    EXPECT_EQ(simulated.Blueprint(), ropes().endRopeBlueprint);
    const RopePoint& first = *rope.ropePoint1;
    const RopePoint& second = *rope.ropePoint2;
    EXPECT_LT(first.transform().Position().x, second.transform().Position().x) << "first ends on the left";
    // Opposite signs make the two ends turn as mirror images under the same tension.
    EXPECT_FLOAT_EQ(first.minRotation, -second.minRotation);
    EXPECT_FLOAT_EQ(first.maxRotation, -second.maxRotation);
    EXPECT_TRUE(first.canRotate && second.canRotate);
    const auto* tension = simulated.object().Find<RopeTensionController>();
    EXPECT_EQ(tension->tensionColor, ropes().FresnelColor);
  }
}

TEST_F(RopeStackTest, OnlyTheCurrentRopesLabelCountsDown) {
  LaunchPlay();
  ASSERT_TRUE(FramesUntil([&] { return manager().ropes.size() == 3 && manager().canSpawnBalls; }, 240));
  const Rope& top = *manager().ropes[0]->object().Find<Rope>();
  manager().currentRopeId = top.iD;
  balls().totalBallCountValue = 5;
  // The labels are refreshed by the frame loop, so one frame has to pass before they show the new
  // count.
  Frames(1);
  for (std::size_t i = 0; i < 3; ++i) {
    const Rope& rope = *manager().ropes[i]->object().Find<Rope>();
    const int shown = std::stoi(rope.ropeInfo->text->text);
    EXPECT_EQ(shown, i == 0 ? rope.ropeResistance - 5 : rope.ropeResistance) << "rope " << rope.iD;
  }
}

TEST_F(RopeStackTest, SpawnRopeOfZeroMakesNothing) {
  LaunchPlay();
  // Set before the first frame, so that the opening stack is already built with zero ropes.
  manager().ropeCount = 0;
  manager().canSpawnBalls = false;
  Frames(30);
  EXPECT_TRUE(manager().ropes.empty());
  EXPECT_TRUE(manager().canSpawnBalls) << "only the start hook set it";
  // Clearing the flag again separates the two causes: the start sets it even with no ropes, while
  // a later SpawnRope(0) leaves it alone.
  manager().canSpawnBalls = false;
  ropes().SpawnRope(0);
  Frames(30);
  EXPECT_FALSE(manager().canSpawnBalls);
}

// The argument is held between 0 and 1 and blends from the normal to the tension look. The power
// goes from the maximum 5 down to the minimum 1, so 0.5 gives 5 - 0.5 * 4 = 3 and an even mix of
// blue and red. The factor ignores the argument and stays 0 for an unstretched rope.
TEST_F(TensionController, StrainDrivesTheFactorAndTheArgumentTheShading) {
  engine.GetScene().BeginBuild();  // fields first, then the creation hooks, as a template does
  engine::SceneObject& object = engine.GetScene().CreateObject();
  rope::RopeBlueprintDef def;
  def.path = {{0, 0, 0}, {6, 0, 0}};
  auto& simulated = object.Add<rope::SimulatedRope>(std::make_shared<rope::RopeBlueprint>(def));
  auto& renderer = object.Add<engine::MeshRenderer>();
  auto& controller = object.Add<RopeTensionController>();
  controller.meshRenderer = renderer;
  controller.minFresnelPower = 1.0f;
  controller.maxFresnelPower = 5.0f;
  controller.normalColor = {0, 0, 1, 1};
  controller.tensionColor = {1, 0, 0, 1};
  engine.GetScene().EndBuild();
  (void)simulated;
  engine::SceneObject& bare = engine.GetScene().CreateObject();
  auto& lonely = bare.Add<RopeTensionController>();
  lonely.TensionCalculationAtLowerValue(1.0f);  // no rope, no material: nothing happens
  engine.Tick(1.0 / 60.0);
  controller.TensionCalculationAtLowerValue(2.0f);
  EXPECT_FLOAT_EQ(controller.ReturnTensionFactor(), 0.0f) << "a rope at its rest length has no strain";
  EXPECT_FLOAT_EQ(controller.localMaterial->GetFloat("_FresnelPower"), 1.0f);
  EXPECT_EQ(controller.localMaterial->GetColor("_FresnelColor"), controller.tensionColor);
  controller.TensionCalculationAtLowerValue(-1.0f);
  EXPECT_FLOAT_EQ(controller.localMaterial->GetFloat("_FresnelPower"), 5.0f);
  controller.TensionCalculationAtLowerValue(0.5f);
  EXPECT_FLOAT_EQ(controller.localMaterial->GetFloat("_FresnelPower"), 3.0f);
  EXPECT_EQ(controller.localMaterial->GetColor("_FresnelColor"), engine::Color(0.5f, 0, 0.5f, 1));
  EXPECT_NE(renderer.DrawMaterial(), nullptr);
  EXPECT_TRUE(renderer.HasOwnMaterial()) << "shading goes to the rope's own copy";
  // Both arguments are equal, so the limit alone decides: 1.2 allows the cut, while exactly 1.0
  // does not.
  controller.ropeMexTension = 1.2f;
  EXPECT_TRUE(controller.CalculateRopeCutAble(10, 10));
  controller.ropeMexTension = 1.0f;
  EXPECT_FALSE(controller.CalculateRopeCutAble(10, 10));
}

// The factor is clamped, not the angle: maxRotation is the smaller number here, so clamping the
// angle between minRotation and maxRotation as low and high would fail. A factor of 0.5 gives -10
// + 0.5 * (-20) = -20. This controller has no renderer, so the factor must also work without a
// material.
TEST_F(RopePointTurning, TheTensionFactorIsClampedIntoTheTurningRange) {
  engine.GetScene().BeginBuild();
  engine::SceneObject& ropeObject = engine.GetScene().CreateObject();
  rope::RopeBlueprintDef def;
  def.path = {{0, 0, 0}, {6, 0, 0}};
  ropeObject.Add<rope::SimulatedRope>(std::make_shared<rope::RopeBlueprint>(def));
  auto& controller = ropeObject.Add<RopeTensionController>();
  engine.GetScene().EndBuild();
  auto& point = engine.GetScene().CreateObject().Add<RopePoint>();
  point.tensionController = controller;
  point.minRotation = -10.0f;
  point.maxRotation = -30.0f;
  // The rope rests at its length (strain 0), so the factor is -minTension / (maxTension - minTension).
  struct Case {
    float minTension, maxTension, factor, rotation;
  };
  const Case cases[] = {{0.3f, 1.3f, -0.3f, -10.0f}, {-1.7f, -0.7f, 1.7f, -30.0f}, {-0.5f, 0.5f, 0.5f, -20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    controller.minTension = c.minTension;
    controller.maxTension = c.maxTension;
    // The limits come first, then the calculation, then the turn, because the point takes its
    // angle from the controller's factor.
    controller.TensionCalculationAtLowerValue(0.0f);
    ASSERT_NEAR(controller.ReturnTensionFactor(), c.factor, 1e-5f);
    point.RotateWithTension();
    EXPECT_NEAR(point.rotationZ, c.rotation, 1e-4f);
    const glm::quat turn = engine::AngleAxisDegrees(c.rotation, {0.0f, 0.0f, 1.0f});
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(point.transform().Rotation(), turn)), 1.0f, 1e-5f) << "a turn about z only";
  }
}

}  // namespace
}  // namespace play_testing
