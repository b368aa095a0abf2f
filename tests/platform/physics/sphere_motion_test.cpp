#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/diagnostics.h"
#include "physics/world.h"
#include "support/case_name.h"

namespace physics {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class SphereMotion : public ::testing::Test {
 protected:
  SphereMotion() {
    SetWarningSink([this](std::string_view) { ++warnings; });
    BoxDef floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.halfExtents = {20.0f, 0.5f, 1.0f};
    world.CreateBox(floor);
  }
  ~SphereMotion() override { SetWarningSink({}); }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      world.Step(kDt);
    }
  }

  World world;
  int warnings = 0;
};

struct MassCase {
  const char* name;
  float mass;
  friend void PrintTo(const MassCase& c, std::ostream* out) { *out << c.name; }
};

class MasslessSphere : public SphereMotion, public ::testing::WithParamInterface<MassCase> {};

TEST_P(MasslessSphere, FallsAndCollidesLikeAUnitMass) {
  SphereDef def;
  def.position = {0.0f, 5.0f, 0.0f};
  def.mass = GetParam().mass;
  const SphereId ball = world.CreateSphere(def);
  def.position.x = 2.0f;
  def.mass = 1.0f;
  const SphereId unit = world.CreateSphere(def);
  Run(0.5f);
  // Free fall under gravity: y = 5 - g t^2 / 2, within the integrator's first-order error.
  EXPECT_NEAR(world.Position(ball).y, 5.0f - 0.5f * 9.81f * 0.25f, 0.03f);
  Run(2.5f);
  EXPECT_NEAR(world.Position(ball).y, def.radius, 0.01f);  // resting on the floor
  EXPECT_EQ(world.Position(ball).y, world.Position(unit).y);
  // Another ball dropped on it is held up by it.
  def.position = {0.0f, 2.0f, 0.0f};
  def.freezePosition.z = true;
  const SphereId top = world.CreateSphere(def);
  Run(2.0f);
  EXPECT_NEAR(world.Position(top).y, 3.0f * def.radius, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Masses, MasslessSphere,
                         ::testing::Values(MassCase{"Zero", 0.0f}, MassCase{"Negative", -1.0f},
                                           MassCase{"NotANumber", std::nanf("")}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SphereMotion, FrozenAxesDoNotMove) {
  SphereDef def;
  def.position = {0.0f, 0.12f, 0.0f};
  def.freezePosition.x = true;
  const SphereId frozen = world.CreateSphere(def);
  SphereDef hitter;
  hitter.position = {-2.0f, 0.12f, 0.0f};
  hitter.velocity = {10.0f, 0.0f, 0.0f};
  const SphereId moving = world.CreateSphere(hitter);
  Run(1.0f);
  EXPECT_EQ(world.Position(frozen).x, 0.0f);
  EXPECT_LT(world.Position(moving).x, -0.2f);  // bounced off, did not pass
}

TEST_F(SphereMotion, KinematicSphereMovesByItsVelocityAndPushesOthers) {
  SphereDef def;
  def.position = {0.0f, 2.0f, 0.0f};
  def.kinematic = true;
  def.velocity = {1.0f, 0.0f, 0.0f};
  const SphereId driver = world.CreateSphere(def);
  SphereDef resting;
  resting.position = {0.5f, 2.0f, 0.0f};
  resting.useGravity = false;
  const SphereId pushed = world.CreateSphere(resting);
  Run(1.0f);
  EXPECT_NEAR(world.Position(driver).x, 1.0f, 1e-4f);
  EXPECT_EQ(world.Position(driver).y, 2.0f);
  EXPECT_GT(world.Position(pushed).x, 1.0f + 0.2f);
}

TEST_F(SphereMotion, WithoutGravityASphereKeepsItsVelocity) {
  SphereDef def;
  def.position = {0.0f, 3.0f, 0.0f};
  def.useGravity = false;
  def.velocity = {0.5f, 0.0f, 0.0f};
  def.angularVelocity = {0.0f, 0.0f, 3.14159265f};
  const SphereId ball = world.CreateSphere(def);
  Run(1.0f);
  EXPECT_NEAR(world.Position(ball).x, 0.5f, 1e-4f);
  EXPECT_EQ(world.Position(ball).y, 3.0f);
  // Half a turn about z in one second.
  const glm::quat q = world.Rotation(ball);
  EXPECT_NEAR(std::fabs(q.z), 1.0f, 0.01f);
}

TEST_F(SphereMotion, RejectsBadInputWithAWarning) {
  SphereDef def;
  def.radius = -1.0f;
  def.position = {std::nanf(""), 0.0f, 0.0f};
  const SphereId ball = world.CreateSphere(def);
  EXPECT_EQ(warnings, 2);
  EXPECT_GT(world.Radius(ball), 0.0f);
  EXPECT_EQ(world.Position(ball), glm::vec3(0.0f));
  world.Step(0.0f);
  world.Step(std::nanf(""));
  EXPECT_EQ(warnings, 4);
}

TEST_F(SphereMotion, RollsDownAnOrientedBox) {
  BoxDef slope;
  slope.center = {0.0f, 2.0f, 0.0f};
  slope.halfExtents = {2.0f, 0.1f, 1.0f};
  // Rising to the right, steeper than the friction cone (tan 0.6 = 0.68 > friction 0.4).
  slope.rotation = glm::angleAxis(0.6f, glm::vec3(0.0f, 0.0f, 1.0f));
  world.CreateBox(slope);
  SphereDef def;
  def.position = {0.5f, 2.7f, 0.0f};
  const SphereId ball = world.CreateSphere(def);
  Run(0.5f);
  glm::vec3 normal;
  const float distance = BoxShape::From(slope, 0).SignedDistance(world.Position(ball), normal);
  EXPECT_NEAR(distance, def.radius, 0.01f);  // touching the slope
  EXPECT_LT(world.Position(ball).x, 0.3f);   // sliding down it
}

struct StackCase {
  const char* name;
  int rows;  // a pyramid of balls on the floor: `rows` at the bottom, one fewer in each row above
  friend void PrintTo(const StackCase& c, std::ostream* out) { *out << c.name; }
};

class RestingStack : public SphereMotion, public ::testing::WithParamInterface<StackCase> {};

// The bottom balls stand a little apart, so the balls above wedge them outwards and only the
// floor's friction (well inside its cone) holds them. Friction that lost the push of the contacts
// solved after it let such a stack spread, slowly and then faster, and never rest.
TEST_P(RestingStack, StaysWhereItWasBuilt) {
  constexpr float kGap = 0.02f;
  const float spacing = 2.0f * SphereDef{}.radius + kGap;
  std::vector<SphereId> balls;
  for (int row = 0; row < GetParam().rows; ++row) {
    for (int i = 0; i < GetParam().rows - row; ++i) {
      SphereDef def;
      def.position = {spacing * (static_cast<float>(i) + 0.5f * static_cast<float>(row)),
                      def.radius + 0.866f * spacing * static_cast<float>(row) + 0.001f, 0.0f};
      def.freezePosition.z = true;
      balls.push_back(world.CreateSphere(def));
    }
  }
  Run(1.0f);  // settle into contact
  std::vector<glm::vec3> settled;
  for (const SphereId ball : balls) settled.push_back(world.Position(ball));
  Run(20.0f);
  for (std::size_t i = 0; i < balls.size(); ++i) {
    EXPECT_LT(glm::length(world.Position(balls[i]) - settled[i]), 1e-3f) << "ball " << i;
    EXPECT_LT(glm::length(world.Velocity(balls[i])), 1e-3f) << "ball " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Stacks, RestingStack,
                         ::testing::Values(StackCase{"ThreeBalls", 2}, StackCase{"FiveRows", 5}),
                         test_support::CaseName{});

}  // namespace
}  // namespace physics
