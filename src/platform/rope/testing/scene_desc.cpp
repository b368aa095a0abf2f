/*
 * Builds the ropes, balls and boxes of the test scenes as plain descriptions, with no simulation
 * behind them. The scene functions combine a few shared parts (the rope stack, the shaft walls,
 * the ball lattice) and set how many steps to settle. Some scenes start from another one and
 * change it, so an edit to CapScene also reaches FloorPileScene, and one to StreamScene reaches
 * FastDropScene.
 */
#include "rope/testing/scene_desc.h"

namespace rope::testing {
namespace {

// Ball lattice: a ball every kLatticeStep along a row, alternate rows shifted half a step so
// the pile does not start as perfect columns.
constexpr float kLatticeStep = 0.26f;
constexpr int kRopeCount = 4;

// Fills rows from the bottom up. For the cap pile the width 6.16 holds 23 balls a row, so 520
// balls make 22 full rows and one of 14. A shifted row still ends inside the right limit, because
// its last ball sits at least half a step short of it. The width must hold at least one step, or
// the division by perRow is by zero.
void AddLattice(SceneDesc& scene, int count, float left, float right, float bottom) {
  const int perRow = static_cast<int>((right - left) / kLatticeStep);
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    const int column = i % perRow;
    const float shift = (row % 2 == 0) ? 0.0f : 0.5f * kLatticeStep;
    scene.balls.push_back(GameBall({left + shift + static_cast<float>(column) * kLatticeStep,
                                    bottom + static_cast<float>(row) * kLatticeStep, 0.0f}));
  }
}

void AddRopeStack(SceneDesc& scene) {
  for (int i = 0; i < kRopeCount; ++i) {
    scene.ropes.push_back(ShaftRope(-ShaftLayout::kRopeSpacing * static_cast<float>(i)));
  }
}

}  // namespace

RopeDesc ShaftRope(float y) {
  RopeDesc rope;
  const float half = ShaftLayout::kRopeHalfSpan;
  // The path is relative to the rope's position, and its end points fall exactly on the two
  // anchors below, so the attachments do not pull the rope as it starts.
  rope.blueprint.path = {{-half, 0.0f, 0.0f}, {0.0f, -ShaftLayout::kRopeSag, 0.0f}, {half, 0.0f, 0.0f}};
  rope.blueprint.particleCount = ShaftLayout::kRopeParticles;
  rope.blueprint.thickness = ShaftLayout::kRopeThickness;
  rope.position = {0.0f, y, 0.0f};
  rope.firstAnchor = {-half, y, 0.0f};
  rope.secondAnchor = {half, y, 0.0f};
  return rope;
}

physics::SphereDef GameBall(const glm::vec3& position, const glm::vec3& velocity) {
  physics::SphereDef ball;
  ball.position = position;
  ball.velocity = velocity;
  ball.radius = ShaftLayout::kBallRadius;
  ball.mass = 1.0f;
  ball.freezePosition.z = true;
  return ball;
}

std::vector<physics::BoxDef> ShaftWalls() {
  constexpr float kHalfThickness = 0.5f;
  constexpr float kHalfHeight = 2000.0f;  // minutes of descent at a rope every few seconds
  physics::BoxDef left;
  // The centre lies half a thickness outside kWallInnerX, which puts the inner face exactly at
  // -3.2.
  left.center = {-ShaftLayout::kWallInnerX - kHalfThickness, 0.0f, 0.0f};
  left.halfExtents = {kHalfThickness, kHalfHeight, 1.0f};
  physics::BoxDef right = left;
  right.center.x = -left.center.x;
  return {left, right};
}

SceneDesc CapScene() {
  SceneDesc scene;
  AddRopeStack(scene);
  scene.boxes = ShaftWalls();
  const float inner = ShaftLayout::kWallInnerX - ShaftLayout::kBallRadius;
  // Starting at 0.4 leaves the lowest balls 0.28 clear of the top rope's anchor height.
  AddLattice(scene, ShaftLayout::kBallCap, -inner, inner, 0.4f);
  scene.settleSteps = 300;
  return scene;
}

SceneDesc RopesScene(int substeps) {
  SceneDesc scene;
  AddRopeStack(scene);
  scene.substeps = substeps;
  scene.settleSteps = 120;
  return scene;
}

SceneDesc ScaleScene(int ballCount) {
  constexpr int kRows = 20;  // the pile's height in balls, the same at every count
  constexpr float kMargin = 0.5f;
  // 1000 balls give 51 steps and a width of 13.76. A row then holds at least 51 balls, so the pile
  // starts no more than 20 rows high.
  const float width = static_cast<float>(ballCount / kRows + 1) * kLatticeStep + kMargin;
  SceneDesc scene;
  physics::BoxDef floor;
  floor.center = {0.0f, -0.5f, 0.0f};
  // The extra 1 on each side carries the floor under the full thickness of both walls.
  floor.halfExtents = {0.5f * width + 1.0f, 0.5f, 1.0f};
  physics::BoxDef left;
  left.center = {-0.5f * width - 0.5f, 5.0f, 0.0f};
  left.halfExtents = {0.5f, 6.0f, 1.0f};
  physics::BoxDef right = left;
  right.center.x = -left.center.x;
  scene.boxes = {floor, left, right};
  const float inner = 0.5f * width - ShaftLayout::kBallRadius;
  AddLattice(scene, ballCount, -inner, inner, ShaftLayout::kBallRadius + 0.02f);
  scene.settleSteps = 180;
  return scene;
}

SceneDesc FloorPileScene() {
  SceneDesc scene = CapScene();
  scene.ropes.clear();
  constexpr float kHalfThickness = 0.5f;
  physics::BoxDef floor;
  floor.center = {0.0f, -ShaftLayout::kRopeSag - kHalfThickness, 0.0f};
  floor.halfExtents = {ShaftLayout::kWallInnerX + 1.0f, kHalfThickness, 1.0f};
  scene.boxes.push_back(floor);
  return scene;
}

SceneDesc FastDropScene() {
  SceneDesc scene = StreamScene();
  scene.settleSteps = 120;
  return scene;
}

SceneDesc StreamScene() {
  SceneDesc scene;
  AddRopeStack(scene);
  scene.boxes = ShaftWalls();
  return scene;
}

}  // namespace rope::testing
