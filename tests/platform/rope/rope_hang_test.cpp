#include <cmath>

#include <gtest/gtest.h>

#include "support/rope_test.h"

namespace rope::test {
namespace {

// Sag of a catenary of length `length` hung between two points `span` apart at one height:
// solve length = 2 a sinh(span / 2a) for a by bisection, then sag = a (cosh(span / 2a) - 1).
float CatenarySag(float spanIn, float lengthIn) {
  const auto span = static_cast<double>(spanIn);
  const auto length = static_cast<double>(lengthIn);
  double low = 1e-3;
  double high = 1e4;
  for (int i = 0; i < 200; ++i) {
    const double a = 0.5 * (low + high);
    if (2.0 * a * std::sinh(span / (2.0 * a)) > length) {
      low = a;  // too short a parameter hangs too deep
    } else {
      high = a;
    }
  }
  const double a = 0.5 * (low + high);
  return static_cast<float>(a * (std::cosh(span / (2.0 * a)) - 1.0));
}

struct HangCase {
  float halfSpan;
  float sag;  // of the V the blueprint draws; sets the slack
  friend void PrintTo(const HangCase& c, std::ostream* out) { *out << "half span " << c.halfSpan << ", sag " << c.sag; }
};

class RopeHang : public test_support::RopeTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(RopeHang, HangsAtItsRestLengthInACatenary) {
  RopeActor& rope = HangRope(GetParam().halfSpan, GetParam().sag, 60);
  Run(8.0f);
  const float rest = rope.RestLength();
  EXPECT_NEAR(rope.CurrentLength() / rest, 1.0f, 0.002f);
  EXPECT_LT(rope.MaxElementStrain(), 0.002f);
  const float expectedSag = CatenarySag(2.0f * GetParam().halfSpan, rest);
  const float sag = -LowestY(rope, 0, rope.ParticleCount() - 1);
  EXPECT_NEAR(sag, expectedSag, 0.03f * expectedSag);
  EXPECT_EQ(ParticleOf(rope, 0), glm::vec3(-GetParam().halfSpan, 0, 0));
  EXPECT_EQ(ParticleOf(rope, rope.ParticleCount() - 1), glm::vec3(GetParam().halfSpan, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Slack, RopeHang,
                         ::testing::Values(HangCase{3.0f, 0.6f}, HangCase{3.0f, 1.5f}, HangCase{1.5f, 1.0f}));

TEST_F(RopeHang, FollowsAMovingAttachment) {
  RopeActor& rope = HangRope(3.0f, 1.0f, 60);
  Run(2.0f);
  ParticleAttachment& moving = SecondEnd(0);
  // Slide the end one unit inwards over a second, as the game's end points slide.
  const int slideSteps = 60;
  for (int i = 1; i <= slideSteps; ++i) {
    moving.SetTarget({3.0f - static_cast<float>(i) / slideSteps, 0.0f, 0.0f});
    scene.Step();
    EXPECT_EQ(ParticleOf(rope, rope.ParticleCount() - 1), moving.Target());
    EXPECT_LT(rope.MaxElementStrain(), 0.01f);
  }
  Run(6.0f);
  const float rest = rope.RestLength();
  EXPECT_NEAR(rope.CurrentLength() / rest, 1.0f, 0.002f);
  // The deeper sag of the shorter span, centred between the ends.
  const float expectedSag = CatenarySag(5.0f, rest);
  EXPECT_NEAR(-LowestY(rope, 0, rope.ParticleCount() - 1), expectedSag, 0.03f * expectedSag);
}

TEST_F(RopeHang, StiffRopeSettlesWithoutJitter) {
  RopeActor& rope = HangRope(3.0f, 0.6f, 60);
  for (int i = 0; i < 8; ++i) {
    DropBall({-1.0f + 0.3f * static_cast<float>(i), 0.5f, 0.0f});
  }
  Run(10.0f);
  float fastest = 0.0f;
  for (const int index : rope.SolverIndices()) {
    fastest = std::max(fastest, glm::length(solver.Velocities()[static_cast<std::size_t>(index)]));
  }
  // A millimetre per second: nothing visible on a phone screen.
  EXPECT_LT(fastest, 1e-3f);
}

}  // namespace
}  // namespace rope::test
