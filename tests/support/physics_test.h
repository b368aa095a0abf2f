#pragma once
// The physics world of one test, the one way the physics tests build and step theirs: the
// world's defaults, stepped at the game's fixed 1/60 s, its warnings captured.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "diagnostics/log_channel.h"
#include "physics/physics_log.h"
#include "physics/world.h"

namespace test_support {

// The game's fixed step, by which the physics and rope tests step their worlds.
inline constexpr float kStep = 1.0f / 60.0f;

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = kStep;

  // Whole steps for `seconds` of simulated time.
  static int StepsFor(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }
  void Run(float seconds) {
    for (int i = 0; i < StepsFor(seconds); ++i) world.Step(kDt);
  }
  // A floor whose top is at y = 0, 40 units wide.
  void AddFloor() {
    physics::BoxDef floor;
    floor.center = {0.0f, -0.5f, 0.0f};
    floor.halfExtents = {20.0f, 0.5f, 1.0f};
    world.CreateBox(floor);
  }

  physics::World world;
  diagnostics::LogChannelCapture warnings{physics::LogChannel()};
};

}  // namespace test_support
