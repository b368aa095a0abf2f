#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/physics_log.h"
#include "physics/sphere_motion.h"
#include "physics/world.h"
#include "support/case_name.h"
#include "support/physics_test.h"

namespace physics {
namespace {

// A world with a floor whose top is at y = 0.
class SphereMotion : public test_support::PhysicsTest {
 protected:
  SphereMotion() { AddFloor(); }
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
  EXPECT_EQ(warnings.Count(), 2u);
  EXPECT_GT(world.Radius(ball), 0.0f);
  EXPECT_EQ(world.Position(ball), glm::vec3(0.0f));
  world.Step(0.0f);
  world.Step(std::nanf(""));
  EXPECT_EQ(warnings.Count(), 4u);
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

// Eleven spheres of five kinds in turn (dynamic, kinematic, without gravity, frozen along y,
// moving faster than the speed limit), so every kind sits in a different lane of the four-at-a-
// time motion and the last three go one by one.
SphereArrays MixedSpheres() {
  SphereArrays spheres;
  for (int i = 0; i < 11; ++i) {
    SphereDef def;
    def.position = {0.3f * static_cast<float>(i), 1.0f + 0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i)};
    def.velocity = {1.0f - 0.2f * static_cast<float>(i), 0.5f, -0.25f};
    def.kinematic = i % 5 == 1;
    def.useGravity = i % 5 != 2;
    def.freezePosition.y = i % 5 == 3;
    if (i % 5 == 4) {
      def.velocity = {80.0f, -70.0f, 5.0f};
    }
    spheres.Append(def, i);
  }
  return spheres;
}

// The motion of one sphere, written out on its own: the lanes must give these bits.
void IntegrateSerially(SphereArrays& s, const glm::vec3& gravityStep, float h) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.kinematic[i] == 0 && s.useGravity[i] != 0) {
      s.velocity[i] += gravityStep;
    }
    s.velocity[i] *= s.linearMask[i];
    s.previous[i] = s.position[i];
    s.position[i] += s.velocity[i] * h;
  }
}

void FinishSerially(SphereArrays& s, float h, float maxSpeed) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.position[i] = s.previous[i] + (s.position[i] - s.previous[i]) * s.linearMask[i];
    if (s.kinematic[i] == 0) {
      s.velocity[i] = LimitSpeed((s.position[i] - s.previous[i]) * (1.0f / h), maxSpeed);
    }
  }
}

TEST(SphereLanes, MoveEverySphereAsOneByOne) {
  constexpr float kH = test_support::kStep / 8.0f;  // a substep of the game's step
  const float maxSpeed = WorldDef{}.maxSpeed;
  const glm::vec3 gravityStep = WorldDef{}.gravity * kH;
  SphereArrays lanes = MixedSpheres();
  SphereArrays serial = lanes;
  IntegrateSpheres(lanes, gravityStep, kH);
  IntegrateSerially(serial, gravityStep, kH);
  EXPECT_EQ(lanes.position, serial.position);
  EXPECT_EQ(lanes.previous, serial.previous);
  EXPECT_EQ(lanes.velocity, serial.velocity);
  // Contacts push every sphere, along frozen axes too, and the fast ones far past the limit.
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const glm::vec3 push = i % 5 == 4 ? glm::vec3(2.0f, 1.0f, 0.0f) : glm::vec3(0.001f, 0.002f, -0.001f);
    lanes.position[i] += push;
    serial.position[i] += push;
  }
  FinishSpheres(lanes, kH, maxSpeed);
  FinishSerially(serial, kH, maxSpeed);
  EXPECT_EQ(lanes.position, serial.position);
  EXPECT_EQ(lanes.velocity, serial.velocity);
  EXPECT_NEAR(glm::length(lanes.velocity[4]), maxSpeed, 1e-3f);  // the limit did apply in a lane
  EXPECT_EQ(lanes.position[3].y, lanes.previous[3].y);            // and the frozen axis held
}

TEST(SphereLanes, LimitSpeedsAsOneByOne) {
  const float maxSpeed = WorldDef{}.maxSpeed;
  std::vector<glm::vec3> velocities;
  for (int i = 0; i < 7; ++i) {  // fast ones in a lane and in the one-by-one rest
    velocities.push_back(i % 3 == 1 ? glm::vec3(70.0f, -40.0f, 3.0f) : glm::vec3(1.0f, -2.0f, 0.5f));
  }
  std::vector<glm::vec3> serial = velocities;
  for (glm::vec3& v : serial) v = LimitSpeed(v, maxSpeed);
  LimitSpeeds(velocities, maxSpeed);
  EXPECT_EQ(velocities, serial);
  EXPECT_NEAR(glm::length(velocities[1]), maxSpeed, 1e-3f);
}

}  // namespace
}  // namespace physics
