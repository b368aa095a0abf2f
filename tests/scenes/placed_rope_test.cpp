// A rope of the game scene hangs in a smooth curve from the frame it is placed: no kink where
// the straight rope of the slide turns into the rope that hangs.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/player_manager.h"
#include "rope/scene/simulated_rope.h"
#include "rope/scene/solver_component.h"
#include "scenes/play_templates.h"
#include "scenes/tuning.h"
#include "support/game_test.h"
#include "support/rope_state.h"

namespace scenes {
namespace {

using test_support::ParticlesOf;

// A smooth curve of this many particles turns about a degree between neighbours; the kink of a
// rope laid as a V turns 14.
constexpr float kMaxTurnDegrees = 5.0f;

// The largest turn, in degrees, between consecutive segments of a polyline.
float LargestTurnDegrees(const std::vector<glm::vec3>& points) {
  float largest = 0.0f;
  for (std::size_t i = 2; i < points.size(); ++i) {
    const glm::vec3 a = points[i - 1] - points[i - 2];
    const glm::vec3 b = points[i] - points[i - 1];
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) continue;
    const float cosine = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
    largest = std::max(largest, glm::degrees(std::acos(cosine)));
  }
  return largest;
}

TEST(PlacedRopeBlueprint, IsASmoothCurveASlackBitLongerThanItsSpan) {
  const auto blueprint = PlacedRopeBlueprint();
  const std::span<const glm::vec3> positions = blueprint->Positions();
  const std::vector<glm::vec3> points(positions.begin(), positions.end());
  EXPECT_LT(LargestTurnDegrees(points), kMaxTurnDegrees);
  EXPECT_NEAR(points.front().x, -DefaultTuning().spawnSideX, 1e-4f);
  EXPECT_NEAR(points.back().x, DefaultTuning().spawnSideX, 1e-4f);
  EXPECT_NEAR(blueprint->RestLength(), 2.0f * DefaultTuning().spawnSideX * DefaultTuning().placedRopeSlack, 0.01f);
  EXPECT_LT(points[points.size() / 2].y, -0.3f) << "it hangs";
}

class PlacedRopeTest : public test_support::GameTest {};

TEST_F(PlacedRopeTest, EveryRopeOfAFreshStackHangsSmoothlyFromItsFirstPlacedFrame) {
  Launch();
  const std::size_t placedParticles = static_cast<std::size_t>(DefaultTuning().placedRopeParticles);
  std::vector<const rope::SimulatedRope*> checked;
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    for (const rope::SimulatedRope* rope : eng().GetScene().FindAll<rope::SimulatedRope>()) {
      if (!rope->IsLoaded() || rope->SolverIndices().size() != placedParticles) continue;
      if (std::find(checked.begin(), checked.end(), rope) != checked.end()) continue;
      checked.push_back(rope);
      EXPECT_LT(LargestTurnDegrees(ParticlesOf(*rope)), kMaxTurnDegrees) << "rope " << checked.size() << ", frame " << frame;
    }
  }
  EXPECT_EQ(checked.size(), 3u) << "the stack of three was placed";
}

}  // namespace
}  // namespace scenes
