#pragma once

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "rope/testing/scene_desc.h"

// The Box2D 2.4 peer of a SceneDesc: balls as circles; each rope as a chain of small
// fixed-rotation circle bodies joined by fixed-length distance joints, its end particles static
// at the anchors; walls as static boxes. Sleeping is off, as in our solver.
class Box2dScene {
 public:
  explicit Box2dScene(const rope::testing::SceneDesc& desc);

  void Step();
  // Largest joint length / rest length - 1 along the first rope.
  float TopRopeStrain() const;
  int BodyCount() const { return world_.GetBodyCount(); }
  // Balls under the top rope's lowest point, or beyond the walls (|x| > wallX): through the stack
  // or out of the shaft.
  int BallsThroughTopRope(float wallX) const;

  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

 private:
  void AddRope(const rope::testing::RopeDesc& desc);
  void AddBall(const physics::SphereDef& ball);
  void AddBox(const physics::BoxDef& box);

  b2World world_;
  float dt_;
  std::vector<std::vector<b2DistanceJoint*>> ropeJoints_;
  std::vector<b2Body*> balls_;
};
