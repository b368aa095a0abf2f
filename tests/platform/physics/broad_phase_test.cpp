#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/broad_phase.h"
#include "unit_random.h"

namespace physics {
namespace {

using testing::NextUnit;

struct ScatterCase {
  int spheres;
  int points;
  float area;       // half-width of the square they are scattered over
  float fastShare;  // part of the spheres moving at up to 40 units/s
  friend void PrintTo(const ScatterCase& c, std::ostream* out) {
    *out << c.spheres << " spheres, " << c.points << " points over " << c.area << ", " << c.fastShare << " fast";
  }
};

class BroadPhaseScatter : public ::testing::TestWithParam<ScatterCase> {};

// Every pair a brute-force search finds within reach must come out exactly once, and nothing else.
TEST_P(BroadPhaseScatter, FindsExactlyThePairsInReach) {
  const ScatterCase c = GetParam();
  const float dt = 1.0f / 60.0f;
  WorldDef def;
  std::uint32_t seed = 12345;
  SphereArrays spheres;
  for (int i = 0; i < c.spheres; ++i) {
    SphereDef sphere;
    sphere.position = {(NextUnit(seed) - 0.5f) * 2.0f * c.area, (NextUnit(seed) - 0.5f) * 2.0f * c.area,
                       NextUnit(seed) * 0.1f};
    if (i % 5 == 0) {  // a fifth in one tight cluster, so even a sparse scatter has pairs
      sphere.position = {0.8f * c.area + NextUnit(seed), -0.8f * c.area + NextUnit(seed), 0.0f};
    }
    sphere.radius = 0.05f + 0.1f * NextUnit(seed);
    if (NextUnit(seed) < c.fastShare) {
      sphere.velocity = {(NextUnit(seed) - 0.5f) * 80.0f, (NextUnit(seed) - 0.5f) * 80.0f, 0.0f};
    }
    spheres.Append(sphere, i);
  }
  std::vector<glm::vec3> points;
  std::vector<float> extents;
  for (int k = 0; k < c.points; ++k) {
    points.push_back({(NextUnit(seed) - 0.5f) * 2.0f * c.area, (NextUnit(seed) - 0.5f) * 2.0f * c.area, 0.0f});
    extents.push_back(0.05f + 0.05f * NextUnit(seed));
  }
  BroadPhase broadPhase;
  broadPhase.Find(spheres, {}, PointSet{points, extents}, dt, def);

  const float gravityTravel = 0.5f * glm::length(def.gravity) * dt * dt;
  const auto extentOf = [&](std::size_t i) {
    return spheres.radius[i] + def.contactSlack + glm::length(spheres.velocity[i]) * dt + gravityTravel +
           def.pairMargin;
  };
  std::set<std::pair<std::uint32_t, std::uint32_t>> expectedSpheres;
  std::set<std::pair<std::uint32_t, std::uint32_t>> expectedPoints;
  for (std::uint32_t i = 0; i < spheres.size(); ++i) {
    for (std::uint32_t j = i + 1; j < spheres.size(); ++j) {
      if (glm::length(spheres.position[i] - spheres.position[j]) < extentOf(i) + extentOf(j)) {
        expectedSpheres.insert({i, j});
      }
    }
    for (std::uint32_t k = 0; k < points.size(); ++k) {
      if (glm::length(spheres.position[i] - points[k]) < extentOf(i) + extents[k] + def.pairMargin) {
        expectedPoints.insert({i, k});
      }
    }
  }
  std::multiset<std::pair<std::uint32_t, std::uint32_t>> foundSpheres;
  for (const SpherePair& pair : broadPhase.SpherePairs()) {
    foundSpheres.insert({std::min(pair.a, pair.b), std::max(pair.a, pair.b)});
  }
  std::multiset<std::pair<std::uint32_t, std::uint32_t>> foundPoints;
  for (const PointPair& pair : broadPhase.PointPairs()) {
    foundPoints.insert({pair.sphere, pair.point});
  }
  EXPECT_EQ(foundSpheres, std::multiset(expectedSpheres.begin(), expectedSpheres.end()));
  EXPECT_EQ(foundPoints, std::multiset(expectedPoints.begin(), expectedPoints.end()));
  EXPECT_FALSE(expectedSpheres.empty());
}

INSTANTIATE_TEST_SUITE_P(Scatters, BroadPhaseScatter,
                         ::testing::Values(ScatterCase{400, 100, 3.0f, 0.0f}, ScatterCase{400, 100, 3.0f, 0.2f},
                                           // spread far apart: the grid widens its cells to stay small
                                           ScatterCase{300, 50, 500.0f, 0.5f}, ScatterCase{2, 0, 0.1f, 1.0f}));

// Box pairs come from a cheap bounds test first; turned and axis-aligned boxes must still give
// exactly the spheres an exact distance test finds.
TEST(BroadPhaseBoxes, FindsExactlyTheSpheresInReachOfEachBox) {
  const float dt = 1.0f / 60.0f;
  WorldDef def;
  std::uint32_t seed = 777;
  SphereArrays spheres;
  for (int i = 0; i < 500; ++i) {
    SphereDef sphere;
    sphere.position = {(NextUnit(seed) - 0.5f) * 8.0f, (NextUnit(seed) - 0.5f) * 8.0f, 0.0f};
    sphere.velocity = {(NextUnit(seed) - 0.5f) * 20.0f, 0.0f, 0.0f};
    spheres.Append(sphere, i);
  }
  std::vector<BoxShape> boxes;
  BoxDef wall;
  wall.center = {3.0f, 0.0f, 0.0f};
  wall.halfExtents = {0.2f, 3.0f, 1.0f};
  boxes.push_back(BoxShape::From(wall, 0));
  BoxDef turned;
  turned.center = {-1.0f, 1.0f, 0.0f};
  turned.halfExtents = {1.5f, 0.1f, 1.0f};
  turned.rotation = glm::angleAxis(0.6f, glm::vec3(0.0f, 0.0f, 1.0f));
  boxes.push_back(BoxShape::From(turned, 1));
  BroadPhase broadPhase;
  broadPhase.Find(spheres, boxes, PointSet{}, dt, def);

  const float gravityTravel = 0.5f * glm::length(def.gravity) * dt * dt;
  std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
  for (std::uint32_t b = 0; b < boxes.size(); ++b) {
    for (std::uint32_t s = 0; s < spheres.size(); ++s) {
      const float extent = spheres.radius[s] + def.contactSlack + glm::length(spheres.velocity[s]) * dt +
                           gravityTravel + def.pairMargin;
      glm::vec3 normal;
      if (boxes[b].SignedDistance(spheres.position[s], normal) < extent) {
        expected.insert({s, b});
      }
    }
  }
  std::multiset<std::pair<std::uint32_t, std::uint32_t>> found;
  for (const BoxPair& pair : broadPhase.BoxPairs()) {
    found.insert({pair.sphere, pair.box});
  }
  EXPECT_EQ(found, std::multiset(expected.begin(), expected.end()));
  EXPECT_GT(expected.size(), 20u);
}

// The pairs are kept while every item stays within its margin (less any growth of its travel)
// of where it was found; one item moved further, or moving faster, calls for a new search.
TEST(BroadPhaseKeep, CoversUntilAnItemLeavesItsMargin) {
  const float dt = 1.0f / 60.0f;
  WorldDef def;
  SphereArrays spheres;
  for (int i = 0; i < 20; ++i) {
    SphereDef sphere;
    sphere.position = {0.25f * static_cast<float>(i % 5), 0.25f * static_cast<float>(i / 5), 0.0f};
    spheres.Append(sphere, i);
  }
  std::vector<glm::vec3> points{{0.0f, -0.2f, 0.0f}};
  std::vector<float> extents{0.08f};
  BroadPhase broadPhase;
  broadPhase.Find(spheres, {}, PointSet{points, extents}, dt, def);
  EXPECT_TRUE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));

  spheres.position[7].x += 0.9f * def.pairMargin;
  EXPECT_TRUE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));
  spheres.position[7].x += 0.2f * def.pairMargin;
  EXPECT_FALSE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));
  spheres.position[7].x -= 1.1f * def.pairMargin;

  spheres.velocity[3] = {1.1f * def.pairMargin / dt, 0.0f, 0.0f};  // will travel past its margin
  EXPECT_FALSE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));
  spheres.velocity[3] = glm::vec3(0.0f);

  points[0].y -= 1.1f * def.pairMargin;
  EXPECT_FALSE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));
  points.push_back({});
  extents.push_back(0.08f);
  EXPECT_FALSE(broadPhase.StillCovers(spheres, PointSet{points, extents}, dt, def));  // a point more
}

}  // namespace
}  // namespace physics
