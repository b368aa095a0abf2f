/*
 * Runs scenes frame by frame and checks that the physics world and the scene's transforms agree in
 * both directions: a dynamic ball's transform takes the simulated position, while a kinematic
 * ball's transform drives it. The fixture builds the world and floor first, and each test then
 * adds its balls.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "physics/scene/box_collider.h"
#include "physics/scene/rigid_body.h"
#include "physics/scene/sphere_collider.h"
#include "physics/scene/world_component.h"
#include "support/engine_test.h"

namespace physics {
namespace {

constexpr float kBallRadius = 0.12f;

// A world with a floor whose top is at y = 0, and no other solver coupled to it.
class WorldComponentTest : public test_support::EngineTest {
 protected:
  WorldComponentTest() {
    scene().CreateObject("World").Add<WorldComponent>();
    engine::SceneObject& floor = scene().CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    // Full lengths, not halves: 1 high and centred at -0.5, the top comes to y = 0.
    floor.Add<BoxCollider>().size = {10.0f, 1.0f, 2.0f};
  }

  RigidBody& AddBall(const glm::vec3& position) {
    engine::SceneObject& ball = scene().CreateObject("Ball");
    ball.transform().SetPosition(position);
    ball.Add<SphereCollider>().radius = kBallRadius;
    RigidBody& body = ball.Add<RigidBody>();
    body.SetLocks({.z = true});
    return body;
  }

  // Where the world has a ball: the sphere whose collider the ball's SphereCollider owns.
  glm::vec3 WorldPositionOf(RigidBody& body) {
    const WorldComponent& component = *FindWorld(scene());
    const World& world = component.World();
    for (std::uint32_t i = 0; i < world.SphereCount(); ++i) {
      const SphereId id = world.IdAt(i);
      if (component.ColliderOwner(world.ColliderIndex(id)) == body.object().Find<SphereCollider>()) {
        return world.Position(id);
      }
    }
    // Records a failure without ending the test, so a position must still be returned.
    ADD_FAILURE() << "the ball is not in the world";
    return glm::vec3(0.0f);
  }
};

TEST_F(WorldComponentTest, ABallFallsOntoTheFloorAndItsTransformFollows) {
  RigidBody& body = AddBall({0.0f, 2.0f, 0.0f});
  Frames(180);
  EXPECT_NEAR(body.transform().Position().y, kBallRadius, 0.01f);
  EXPECT_LT(glm::length(body.Velocity()), 0.05f);
  const WorldComponent& world = *FindWorld(scene());
  // Index 0 is the ball, the only sphere in this scene.
  const int collider = world.World().ColliderIndex(world.World().IdAt(0));
  EXPECT_EQ(world.ColliderOwner(collider), body.object().Find<SphereCollider>());
}

TEST_F(WorldComponentTest, AKinematicBallFollowsItsTransformAndPushesOthers) {
  RigidBody& pusher = AddBall({-1.0f, kBallRadius, 0.0f});
  pusher.SetKinematic(true);
  RigidBody& pushed = AddBall({0.0f, kBallRadius, 0.0f});
  Frames(10);
  for (int frame = 0; frame < 60; ++frame) {
    // Centres touch at 0.24 apart, so the pusher arrives at x = -0.24 in frame 38 and pushes for
    // the rest of its way to 0.18.
    pusher.transform().SetPosition({-1.0f + 0.02f * static_cast<float>(frame), kBallRadius, 0.0f});
    Frames(1);
  }
  // Read from the world, since the transform would only give back what the loop wrote.
  EXPECT_FLOAT_EQ(WorldPositionOf(pusher).x, -1.0f + 0.02f * 59.0f);
  EXPECT_GT(pushed.transform().Position().x, pusher.transform().Position().x + 2.0f * kBallRadius - 0.01f);
}

}  // namespace
}  // namespace physics
