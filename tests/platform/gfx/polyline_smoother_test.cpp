/*
 * Pins down the smoothed curve: it keeps the input points, leaves straight runs straight, stays
 * close to unevenly spaced input and has a predictable number of points. SmoothPolylineInto has to
 * give the same result as SmoothPolyline while its buffers carry over from line to line.
 */
#include "gfx/polyline_smoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace gfx {
namespace {

TEST(PolylineSmoother, PassesThroughEveryInputPoint) {
  const std::vector<glm::vec3> points = {{0, 0, 0}, {1, -0.5f, 0}, {2.5f, -0.6f, 0.1f}, {3, 0, 0}};
  const std::vector<glm::vec3> smooth = SmoothPolyline(points, 4);
  // Three segments of 4 steps plus the last end point make 3 * 4 + 1 = 13, so input i sits at
  // index i * 4. The assert stops the test before the loop could index past a shorter result.
  ASSERT_EQ(smooth.size(), (points.size() - 1) * 4 + 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(glm::length(smooth[i * 4] - points[i]), 0.0f, 1e-5f) << i;
  }
}

TEST(PolylineSmoother, KeepsAStraightLineStraight) {
  // The steps in x are 0.3, 1.7 and 0.2, so uneven spacing must not push the curve off the line x
  // = y.
  const std::vector<glm::vec3> points = {{0, 0, 0}, {0.3f, 0.3f, 0}, {2, 2, 0}, {2.2f, 2.2f, 0}};
  for (const glm::vec3& p : SmoothPolyline(points, 5)) {
    EXPECT_NEAR(p.x, p.y, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
  }
}

// Takes the smallest distance to any segment. Neighbouring points of the line must differ, or the
// division below is 0 / 0; fewer than two points give 1e9.
float DistanceToPolyline(glm::vec3 p, const std::vector<glm::vec3>& line) {
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec3 ab = line[i + 1] - line[i];
    // t is the nearest spot along the segment, held to its ends. For a segment from (0, 0, 0) to
    // (2, 0, 0) and p = (3, 1, 0), 6 / 4 = 1.5 becomes 1, so the distance is taken from the end
    // point.
    const float t = glm::clamp(glm::dot(p - line[i], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (line[i] + t * ab)));
  }
  return best;
}

TEST(PolylineSmoother, HugsTheParticlesWhereSpacingIsUneven) {
  // A long segment, a tiny one and a turn: uniform Catmull-Rom swings about 0.17 wide of
  // this polyline, the centripetal curve about 0.03.
  const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 0, 0}, {2.05f, 0.05f, 0}, {2.05f, 2, 0}};
  for (const glm::vec3& p : SmoothPolyline(points, 8)) {
    EXPECT_LT(DistanceToPolyline(p, points), 0.06f);
  }
}

// The expected count is (distinct points - 1) * subdivisions + 1. SkipsARepeat has 4 points, 3 of
// them distinct, so 2 * 2 + 1 = 5.
struct CountCase {
  const char* name;
  std::vector<glm::vec3> points;
  int subdivisions;
  std::size_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CountCase.
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class SmootherCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SmootherCounts, DropsRepeatsAndSubdividesTheRest) {
  EXPECT_EQ(SmoothPolyline(GetParam().points, GetParam().subdivisions).size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SmootherCounts,
    ::testing::Values(
        CountCase{"Empty", {}, 3, 0}, CountCase{"OnePoint", {{1, 1, 1}}, 3, 1},
        CountCase{"OneRepeatedPoint", {{1, 1, 1}, {1, 1, 1}}, 3, 1},
        CountCase{"OneSegment", {{0, 0, 0}, {1, 0, 0}}, 3, 4},
        CountCase{"SkipsARepeat", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2, 5},
        CountCase{"ZeroSubdivisions", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 3}));  // 0 counts as 1

TEST(PolylineSmoother, IntoReusedStorageGivesTheSamePoints) {
  // Both buffers live outside the loop, so they still hold the previous line's points. The second
  // line is shorter than the first, so leftovers would show up as extra points.
  std::vector<glm::vec3> distinct, out;
  const std::vector<std::vector<glm::vec3>> lines = {
      {{0, 0, 0}, {1, -0.5f, 0}, {1, -0.5f, 0}, {2.5f, -0.6f, 0.1f}, {3, 0, 0}}, {{1, 1, 1}}, {{0, 0, 0}, {0, 2, 0}}};
  for (const std::vector<glm::vec3>& line : lines) {
    SmoothPolylineInto(line, 3, distinct, out);
    EXPECT_EQ(out, SmoothPolyline(line, 3));
  }
}

}  // namespace
}  // namespace gfx
