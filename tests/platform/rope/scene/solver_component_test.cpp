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

// A rope across x = -2..2 under the solver's object, pinned at both ends at y = 0 and sagging.
SimulatedRope& AddRope(engine::Scene& scene, engine::SceneObject& solverObject) {
  RopeBlueprintDef def;
  def.path = {{-2.0f, 0.0f, 0.0f}, {0.0f, -0.3f, 0.0f}, {2.0f, 0.0f, 0.0f}};
  def.particleCount = 40;
  engine::SceneObject& ropeObject = scene.CreateObject("Rope");
  ropeObject.transform().SetParent(&solverObject.transform());
  SimulatedRope& rope = ropeObject.Add<SimulatedRope>(std::make_shared<RopeBlueprint>(def));
  for (const auto& [group, x] : {std::pair{0, -2.0f}, std::pair{6, 2.0f}}) {
    engine::SceneObject& end = scene.CreateObject("End");
    end.transform().SetPosition({x, 0.0f, 0.0f});
    ropeObject.Add<RopeAttachment>().Point(&end.transform(), group);
  }
  return rope;
}

physics::SphereCollider& AddBall(engine::Scene& scene, glm::vec3 position) {
  engine::SceneObject& ballObject = scene.CreateObject("Ball");
  ballObject.transform().SetPosition(position);
  physics::SphereCollider& ball = ballObject.Add<physics::SphereCollider>();
  ballObject.Add<physics::RigidBody>().SetLocks({.z = true});
  return ball;
}

// The height of the solver's particle nearest `at`.
glm::vec3 NearestParticle(SolverComponent& solver, glm::vec3 at) {
  glm::vec3 nearest = glm::vec3(solver.RenderablePositions().front());
  for (const glm::vec4& p : solver.RenderablePositions())
    if (glm::distance(glm::vec3(p), at) < glm::distance(nearest, at)) nearest = glm::vec3(p);
  return nearest;
}

// The rope and a ball dropped onto it.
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
    rope = &AddRope(scene(), solverObject);
    ball = &AddBall(scene(), {0.1f, 1.0f, 0.0f});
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
  const glm::vec3 nearest = NearestParticle(*solver, at);
  EXPECT_NEAR(glm::distance(nearest, at), ball->radius + rope->Blueprint()->Thickness(), 0.01f);
  EXPECT_GT(at.y, nearest.y);
  EXPECT_NE(std::find(touched.begin(), touched.end(), ball), touched.end());
  EXPECT_EQ(scene().FindAll<physics::WorldComponent>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SolverComponentTest,
                         ::testing::Values(WorldPlacementCase{"WorldOfTheScene", true},
                                           WorldPlacementCase{"WorldMadeByTheSolver", false}),
                         test_support::CaseName{});

// The game's own path through the scene's world at the longest step the program accepts
// (--fixed-step 0.1), with balls thrown down at the speed cap: the world takes each step as several
// the solver holds, and the rope catches every ball.
TEST(SceneWorldAtTheLongestStep, TheRopeCatchesBallsThrownAtTheSpeedCap) {
  engine::EngineSettings settings;
  settings.fixedStep = 0.1f;
  engine::Engine engine(settings);
  engine::Scene& scene = engine.GetScene();
  engine::SceneObject& solverObject = scene.CreateObject("Solver");
  SolverComponent& solver = solverObject.Add<SolverComponent>();
  AddRope(scene, solverObject);
  engine.Tick(0.1);
  std::vector<physics::SphereCollider*> balls;
  for (int i = 0; i < 9; ++i) {
    physics::SphereCollider& ball = AddBall(scene, {-1.2f + 0.3f * static_cast<float>(i), 4.0f, 0.0f});
    ball.object().Find<physics::RigidBody>()->SetVelocity({0.0f, -physics::WorldDef{}.maxSpeed, 0.0f});
    balls.push_back(&ball);
  }
  for (int frame = 0; frame < 10; ++frame) engine.Tick(0.1);
  for (const physics::SphereCollider* ball : balls) {
    const glm::vec3 at = ball->transform().Position();
    EXPECT_GT(at.y, NearestParticle(solver, at).y) << "the ball at x " << at.x << " went through";
  }
}

}  // namespace
}  // namespace rope
