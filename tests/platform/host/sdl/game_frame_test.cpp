// An offscreen frame of the real game scene a few seconds in: the current rope and the balls
// appear in their colours where the scene has them, projected through the scene's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/renderers.h"
#include "game/player_manager.h"
#include "gameplay/ball.h"
#include "frame_picture.h"
#include "host_fixture.h"
#include "physics/scene/box_collider.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"

namespace host_testing {
namespace {

constexpr int kCherryKind = 3;  // a red ball kind: unlike the shaft and the first ropes
constexpr int kFramesIn = 240;  // four seconds: the stack is placed and balls are falling
// How alike two colours' hues are: the cosine between their RGB directions (lighting scales a
// colour and adds some white, which moves the direction a little).
constexpr float kSameHue = 0.97f;
// A ball's radius and the rope's, with a little to spare.
constexpr float kBallClearance = 0.22f;
// The rope's end particles sit inside its end points.
constexpr std::size_t kEndParticles = 2;
// How far beyond a step's travel from its object a drawn ball may be.
constexpr float kDrawnSlack = 0.01f;

float HueLikeness(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  return la > 1e-4f && lb > 1e-4f ? glm::dot(a, b) / (la * lb) : 0.0f;
}

class GameFrameTest : public GameHostTest {
 protected:
  GameSettings Settings() override {
    GameSettings settings;
    // A tall (9:21) phone: the current rope hangs clear of the shop row, which covers it on 9:16.
    settings.window = {540, 1260};
    settings.beforeLoad = [](engine::Engine& e) { e.Prefs().SetInt("BallMassId", kCherryKind); };
    return settings;
  }
};

TEST_F(GameFrameTest, TheRopeAndTheBallsShowTheirColoursWhereTheSceneHasThem) {
  Frames(kFramesIn);
  const Picture picture(DrawFrame(), *host->LastFrame());

  std::vector<const engine::MeshRenderer*> balls;
  for (const engine::MeshRenderer* renderer : scene().FindAll<engine::MeshRenderer>())
    if (renderer->mesh == engine::MeshKind::Sphere) balls.push_back(renderer);
  // A rope point with a ball or an end point in front of it shows those instead.
  const auto hidden = [&](glm::vec3 at) {
    for (const engine::MeshRenderer* ball : balls)
      if (glm::distance(glm::vec2(ball->transform().Position()), glm::vec2(at)) < kBallClearance) return true;
    return false;
  };

  // Every rope of the play: its particles as the solver has them, in its material's base colour.
  // A torn rope falling away keeps the warning rim it tore with.
  const auto* play = scene().FindFirst<vesk::game::PlayerManager>();
  ASSERT_NE(play, nullptr);
  int ropeSamples = 0;
  glm::vec3 someRopeColor(0.0f);
  // Every rope's particles, those falling away after a tear too.
  std::vector<glm::vec3> ropePoints;
  for (const rope::SimulatedRope* rope : scene().FindAll<rope::SimulatedRope>()) {
    if (!rope->IsLoaded()) continue;
    const auto positions = rope->Solver()->RenderablePositions();
    for (const int index : rope->SolverIndices()) ropePoints.emplace_back(positions[static_cast<std::size_t>(index)]);
  }
  for (const engine::MeshRenderer* renderer : scene().FindAll<engine::MeshRenderer>()) {
    const auto* rope = renderer->object().Find<rope::SimulatedRope>();
    if (renderer->mesh != engine::MeshKind::Tube || !rope || !rope->IsLoaded() || !play->HoldsRope(rope)) continue;
    const glm::vec3 ropeColor(renderer->DrawMaterial()->GetColor("_BaseColor"));
    someRopeColor = ropeColor;
    const auto positions = rope->Solver()->RenderablePositions();
    const std::span<const int> indices = rope->SolverIndices();
    for (std::size_t i = kEndParticles; i + kEndParticles < indices.size(); ++i) {
      const glm::vec3 at(positions[static_cast<std::size_t>(indices[i])]);
      const std::optional<glm::vec2> pixel = picture.OpenPixel(at, 3.0f);
      if (!pixel || hidden(at)) continue;
      ++ropeSamples;
      EXPECT_GT(HueLikeness(picture.ColorAt(*pixel), ropeColor), kSameHue) << "rope particle at " << at.x << ", " << at.y;
    }
  }
  EXPECT_GE(ropeSamples, 3) << "too little of the rope is in the open to check";

  // The balls: each where the scene has it, in its material's colour. The frame is drawn between
  // the last two steps, so a ball is drawn up to a step's travel behind its object's position:
  // the drawn ball nearest to that, within a step's travel, is the one.
  int ballSamples = 0;
  for (const engine::MeshRenderer* renderer : balls) {
    const Ball* ball = renderer->object().Find<Ball>();
    if (!ball || !ball->Rigidbody()) continue;
    const glm::vec3 at = renderer->transform().Position();
    const float travel = glm::length(ball->Rigidbody()->Velocity()) * kStep + kDrawnSlack;
    const gfx::BallDesc* drawn = nullptr;
    for (const gfx::BallDesc& candidate : picture.Frame().balls)
      if (glm::distance(candidate.position, at) <= travel &&
          (!drawn || glm::distance(candidate.position, at) < glm::distance(drawn->position, at)))
        drawn = &candidate;
    ASSERT_NE(drawn, nullptr) << "no ball drawn near the ball at " << at.x << ", " << at.y;
    // A ball lying on a rope may have the rope in front of its centre, seen from above.
    const bool onRope = std::any_of(ropePoints.begin(), ropePoints.end(), [&](const glm::vec3& point) {
      return glm::distance(glm::vec2(point), glm::vec2(drawn->position)) < kBallClearance;
    });
    // A tear's shreds, in the rope's colour, fly in front of what is near them.
    const bool inBurst = std::any_of(picture.Frame().bursts.begin(), picture.Frame().bursts.end(), [&](const auto& burst) {
      return burst.ageSeconds < burst.lifetimeSeconds &&
             glm::distance(burst.origin, drawn->position) < burst.speed * burst.ageSeconds + burst.particleSize + kBallClearance;
    });
    const std::optional<glm::vec2> pixel = picture.OpenPixel(drawn->position, 8.0f);
    if (!pixel || onRope || inBurst) continue;
    ++ballSamples;
    const glm::vec3 ballColor(renderer->DrawMaterial()->MainColor());
    EXPECT_GT(HueLikeness(picture.ColorAt(*pixel), ballColor), kSameHue) << "ball at " << at.x << ", " << at.y;
    EXPECT_LT(HueLikeness(picture.ColorAt(*pixel), someRopeColor), kSameHue);
  }
  EXPECT_GE(ballSamples, 3) << "too few balls in the open to check";
}

TEST_F(GameFrameTest, TheShaftsSideWallsAreDrawnWhereTheWallsHoldTheBalls) {
  Frames(1);
  DrawFrame();
  const gfx::FrameDesc& frame = *host->LastFrame();
  const float cameraX = frame.camera.position.x;
  const std::vector<physics::BoxCollider*> walls = scene().FindAll<physics::BoxCollider>();
  ASSERT_EQ(walls.size(), 2u);
  for (const physics::BoxCollider* wall : walls) {
    const float x = wall->transform().Position().x;
    const float half = 0.5f * wall->size.x;
    const float innerFace = x < cameraX ? x + half : x - half;
    EXPECT_EQ(std::abs(innerFace - cameraX), frame.shaft.halfWidth) << "the wall at x " << x;
  }
}

}  // namespace
}  // namespace host_testing
