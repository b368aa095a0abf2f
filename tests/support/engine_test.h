#pragma once
// A small engine for tests: fixed 1/60 s frames, in-memory preferences, the log captured.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace test_support {

inline constexpr double kFrame = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
 protected:
  void Frames(int count, double delta = kFrame) {
    for (int i = 0; i < count; ++i) engine.Tick(delta);
  }
  engine::Scene& scene() { return engine.GetScene(); }

  engine::Engine engine;
  engine::LogCapture log;
};

// A component with no behaviour of its own, to run routines on or to hang things from.
class BareComponent : public engine::Component {};

}  // namespace test_support
