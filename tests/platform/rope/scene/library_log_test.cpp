// The ropes and the world below them write their own log channels; with an engine alive their
// lines reach its log under each library's name.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/physics_log.h"
#include "physics/world.h"
#include "rope/rope_actor.h"
#include "rope/rope_blueprint.h"
#include "rope/rope_log.h"
#include "support/engine_test.h"

namespace rope {
namespace {

const std::string kRopeLine = "tear ignored: no such structural element";
const std::string kWorldLine = "step skipped: the time step must be a positive number";

class LibraryLogTest : public test_support::EngineTest {
 protected:
  // Tearing an element the rope does not have: one rope warning.
  void TearAMissingElement() {
    RopeBlueprintDef def;
    def.particleCount = 5;
    RopeActor rope{RopeBlueprint(def)};
    EXPECT_FALSE(rope.Tear(99));
  }
  // A step of no time: one world warning.
  void StepByNothing() {
    physics::World world;
    world.Step(0.0f);
  }
};

TEST_F(LibraryLogTest, EachLibrarysLinesReachTheEngineLogUnderItsOwnName) {
  TearAMissingElement();
  StepByNothing();
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{"rope: " + kRopeLine, "physics: " + kWorldLine}));
}

TEST_F(LibraryLogTest, ACaptureTakesItsChannelsLinesUntilItEnds) {
  {
    diagnostics::LogChannelCapture ropeLines{LogChannel()};
    TearAMissingElement();
    StepByNothing();
    EXPECT_EQ(ropeLines.Lines(), std::vector<std::string>{kRopeLine});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{"physics: " + kWorldLine});
  }
  // Ended, the capture hands the channel back to the engine's log.
  TearAMissingElement();
  EXPECT_EQ(log.CountOf("rope: " + kRopeLine), 1);
}

}  // namespace
}  // namespace rope
