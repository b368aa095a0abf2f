#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "physics/box_def.h"
#include "physics/sphere_def.h"
#include "rope/rope_blueprint.h"

namespace rope::testing {

// A rope of a scene: its blueprint placed at `position`, groups 0 and 6 pinned at the anchors.
struct RopeDesc {
  RopeBlueprintDef blueprint;
  glm::vec3 position{0.0f};
  glm::vec3 firstAnchor{-3.0f, 0.0f, 0.0f};
  glm::vec3 secondAnchor{3.0f, 0.0f, 0.0f};
  float stretchCompliance = 0.0f;
  float bendCompliance = 0.1f;
};

// Everything a scene starts with. Plain data, so the Box2D peer of the benchmark can build the
// same scene from it.
struct SceneDesc {
  std::vector<RopeDesc> ropes;  // top first
  std::vector<physics::SphereDef> balls;
  std::vector<physics::BoxDef> boxes;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  int substeps = 8;
  float dt = 1.0f / 60.0f;
  int settleSteps = 0;  // steps to run before measuring
};

// Shared dimensions of the game's shaft, in world units (metres, y up).
struct ShaftLayout {
  static constexpr float kRopeHalfSpan = 3.0f;    // ropes span the ~6 unit wide screen
  static constexpr float kWallInnerX = 3.2f;      // walls just outside the rope ends
  static constexpr float kRopeSpacing = 2.0f;     // vertical distance between ropes
  static constexpr float kRopeSag = 0.6f;         // blueprint sag: 2 % slack, so a load bends it
  static constexpr int kRopeParticles = 60;
  static constexpr float kRopeThickness = 0.05f;
  static constexpr float kBallRadius = 0.12f;
  static constexpr int kBallCap = 520;            // the game's most balls on screen
  static constexpr float kFastLaunchSpeed = 30.0f;
};

// A rope across the shaft whose top sits at height y, drawn as a shallow V.
RopeDesc ShaftRope(float y);
// A ball of the game: planar (frozen along z), mass 1.
physics::SphereDef GameBall(const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f));
// The two walls of the shaft, tall enough for a long descent.
std::vector<physics::BoxDef> ShaftWalls();

// 520 balls dropped in a lattice onto the top of four ropes; settles for five seconds.
SceneDesc CapScene();
// The four ropes alone.
SceneDesc RopesScene(int substeps);
// `ballCount` balls settling in a flat-bottomed box as wide as needed for a pile of fixed
// height, so the work per ball is the same at every count.
SceneDesc ScaleScene(int ballCount);
// The four ropes and the walls; a StreamDriver adds the balls and the tears.
SceneDesc StreamScene();
// The cap pile of CapScene dropped onto a flat floor (as deep as the top rope sags) instead of
// the ropes: how fast the same pile comes to rest without a rope under it.
SceneDesc FloorPileScene();
// The four ropes and the walls, settled; RunFastDrop fires the balls.
SceneDesc FastDropScene();

}  // namespace rope::testing
