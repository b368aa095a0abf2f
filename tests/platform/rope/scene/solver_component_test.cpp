#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "physics/scene/rigid_body.h"
#include "physics/scene/sphere_collider.h"
#include "physics/scene/world_component.h"
#include "rope/scene/rope_attachment.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"
#include "support/case_name.h"
#include "support/engine_test.h"

namespace rope {
namespace {

struct WorldPlacementCase {
  const char* name;
  bool worldOnItsOwnObject;  // else the solver is left to make one on its object
  friend void PrintTo(const WorldPlacementCase& c, std::ostream* out) { *out << c.name; }
};

// A rope across x = -2..2, pinned at both ends at y = 0 and sagging, and a ball dropped onto it.
class SolverComponentTest : public test_support::EngineTest,
                            public ::testing::WithParamInterface<WorldPlacementCase> {
 protected:
  void Build() {
    if (GetParam().worldOnItsOwnObject) scene().CreateObject("Physics").Add<physics::WorldComponent>();
    engine::SceneObject& solverObject = scene().CreateObject("Solver");
    solver = &solverObject.Add<SolverComponent>();
    solver->onCollision.Add({this, {}}, [this](const SolverComponent& sender, std::span<const Contact> contacts) {
      for (const Contact& contact : contacts) touched.push_back(sender.ColliderOwner(contact.colliderIndex));
    });
    RopeBlueprintDef def;
    def.path = {{-2.0f, 0.0f, 0.0f}, {0.0f, -0.3f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    def.particleCount = 40;
    engine::SceneObject& ropeObject = scene().CreateObject("Rope");
    ropeObject.transform().SetParent(&solverObject.transform());
    rope = &ropeObject.Add<SimulatedRope>(std::make_shared<RopeBlueprint>(def));
    for (const auto& [group, x] : {std::pair{0, -2.0f}, std::pair{6, 2.0f}}) {
      engine::SceneObject& end = scene().CreateObject("End");
      end.transform().SetPosition({x, 0.0f, 0.0f});
      ropeObject.Add<RopeAttachment>().Point(&end.transform(), group);
    }
    engine::SceneObject& ballObject = scene().CreateObject("Ball");
    ballObject.transform().SetPosition({0.1f, 1.0f, 0.0f});
    ball = &ballObject.Add<physics::SphereCollider>();
    ballObject.Add<physics::RigidBody>().SetConstraints(physics::Constraints::FreezePositionZ);
  }

  SolverComponent* solver = nullptr;
  SimulatedRope* rope = nullptr;
  physics::SphereCollider* ball = nullptr;
  std::vector<engine::Component*> touched;
};

// Ropes and balls share one world whichever object holds it: the rope catches the ball, and the
// contact event names the ball's collider.
TEST_P(SolverComponentTest, TheRopeHoldsABallOfTheSceneWorld) {
  Build();
  ASSERT_TRUE(rope->IsLoaded());
  Frames(180);
  // The ball lies on the rope: touching its nearest particle, from above.
  const glm::vec3 at = ball->transform().Position();
  glm::vec3 nearest = glm::vec3(solver->RenderablePositions().front());
  for (const glm::vec4& p : solver->RenderablePositions())
    if (glm::distance(glm::vec3(p), at) < glm::distance(nearest, at)) nearest = glm::vec3(p);
  EXPECT_NEAR(glm::distance(nearest, at), ball->radius + rope->Blueprint()->Thickness(), 0.01f);
  EXPECT_GT(at.y, nearest.y);
  EXPECT_NE(std::find(touched.begin(), touched.end(), ball), touched.end());
  EXPECT_EQ(scene().FindAll<physics::WorldComponent>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SolverComponentTest,
                         ::testing::Values(WorldPlacementCase{"WorldOfTheScene", true},
                                           WorldPlacementCase{"WorldMadeByTheSolver", false}),
                         test_support::CaseName{});

}  // namespace
}  // namespace rope
