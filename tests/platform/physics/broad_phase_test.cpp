#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/broad_phase.h"
#include "support/unit_random.h"

namespace physics {
namespace {

using test_support::NextUnit;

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

  // A sphere is paired from the middle of its travel in the step, with half its travel, and a
  // margin while that travel is within the margin.
  const float gravityTravel = 0.5f * glm::length(def.gravity) * dt * dt;
  const auto centerOf = [&](std::size_t i) { return spheres.position[i] + spheres.velocity[i] * (0.5f * dt); };
  const auto extentOf = [&](std::size_t i) {
    const float travel = glm::length(spheres.velocity[i]) * dt;
    return spheres.radius[i] + def.contactSlack + 0.5f * travel + gravityTravel +
           (travel <= def.pairMargin ? def.pairMargin : 0.0f);
  };
  std::set<std::pair<std::uint32_t, std::uint32_t>> expectedSpheres;
  std::set<std::pair<std::uint32_t, std::uint32_t>> expectedPoints;
  for (std::uint32_t i = 0; i < spheres.size(); ++i) {
    for (std::uint32_t j = i + 1; j < spheres.size(); ++j) {
      if (glm::length(centerOf(i) - centerOf(j)) < extentOf(i) + extentOf(j)) {
        expectedSpheres.insert({i, j});
      }
    }
    for (std::uint32_t k = 0; k < points.size(); ++k) {
      if (glm::length(centerOf(i) - points[k]) < extentOf(i) + extents[k] + def.pairMargin) {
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
                                           ScatterCase{300, 50, 500.0f, 0.5f}, ScatterCase{3, 0, 0.1f, 1.0f}));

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
      const float travel = glm::length(spheres.velocity[s]) * dt;
      const float extent = spheres.radius[s] + def.contactSlack + 0.5f * travel + gravityTravel +
                           (travel <= def.pairMargin ? def.pairMargin : 0.0f);
      glm::vec3 normal;
      if (boxes[b].SignedDistance(spheres.position[s] + spheres.velocity[s] * (0.5f * dt), normal) < extent) {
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
// of where it was found; one item moved further, or moving faster, is loose, and so is a sphere
// added since.
TEST(BroadPhaseKeep, AnItemIsLooseOnceItLeavesItsMargin) {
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
  std::vector<std::uint32_t> looseSpheres;
  std::vector<std::uint32_t> loosePoints;
  const auto loose = [&] {
    broadPhase.FindLoose(spheres, PointSet{points, extents}, dt, def, looseSpheres, loosePoints);
    return std::pair(looseSpheres, loosePoints);
  };
  using Items = std::vector<std::uint32_t>;
  EXPECT_EQ(loose(), std::pair(Items{}, Items{}));

  spheres.position[7].x += 0.9f * def.pairMargin;
  EXPECT_EQ(loose(), std::pair(Items{}, Items{}));
  spheres.position[7].x += 0.2f * def.pairMargin;
  EXPECT_EQ(loose(), std::pair(Items{7}, Items{}));
  spheres.position[7].x -= 1.1f * def.pairMargin;

  spheres.velocity[3] = {1.1f * def.pairMargin / dt, 0.0f, 0.0f};  // will travel past its margin
  points[0].y -= 1.1f * def.pairMargin;
  spheres.Append(SphereDef{}, 20);
  EXPECT_EQ(loose(), std::pair(Items{3, 20}, Items{0}));
}

// Rounds of a few items moving on (some fast), a new sphere each round: after each Repair every
// pair that can touch this step is there exactly once, and no other pair is listed twice.
// Checked against a brute-force search of the positions now.
TEST(BroadPhaseRepair, KeepsEveryPairThatCanTouch) {
  const float dt = 1.0f / 60.0f;
  WorldDef def;
  std::uint32_t seed = 31337;
  SphereArrays spheres;
  for (int i = 0; i < 300; ++i) {
    SphereDef sphere;
    sphere.position = {(NextUnit(seed) - 0.5f) * 6.0f, (NextUnit(seed) - 0.5f) * 6.0f, 0.0f};
    spheres.Append(sphere, i);
  }
  std::vector<glm::vec3> points;
  std::vector<float> extents;
  for (int k = 0; k < 60; ++k) {
    points.push_back({(NextUnit(seed) - 0.5f) * 6.0f, (NextUnit(seed) - 0.5f) * 6.0f, 0.0f});
    extents.push_back(0.08f);
  }
  BoxDef wall;
  wall.center = {3.2f, 0.0f, 0.0f};
  wall.halfExtents = {0.2f, 3.0f, 1.0f};
  const std::vector<BoxShape> boxes{BoxShape::From(wall, 0)};
  BroadPhase broadPhase;
  broadPhase.Find(spheres, boxes, PointSet{points, extents}, dt, def);
  std::vector<std::uint32_t> looseSpheres;
  std::vector<std::uint32_t> loosePoints;
  const float gravityTravel = 0.5f * glm::length(def.gravity) * dt * dt;
  for (int round = 0; round < 6; ++round) {
    for (int moves = 0; moves < 3; ++moves) {
      const auto s = static_cast<std::size_t>(NextUnit(seed) * 300.0f);
      spheres.position[s] += glm::vec3{NextUnit(seed) - 0.5f, NextUnit(seed) - 0.5f, 0.0f};
      spheres.velocity[s] = {0.0f, moves == 0 ? -30.0f : 0.0f, 0.0f};
    }
    points[static_cast<std::size_t>(round)] += glm::vec3(0.3f, 0.0f, 0.0f);
    SphereDef added;
    added.position = {(NextUnit(seed) - 0.5f) * 6.0f, (NextUnit(seed) - 0.5f) * 6.0f, 0.0f};
    spheres.Append(added, 300 + round);
    ASSERT_TRUE(broadPhase.FindLoose(spheres, PointSet{points, extents}, dt, def, looseSpheres, loosePoints));
    ASSERT_FALSE(looseSpheres.empty());
    ASSERT_TRUE(broadPhase.Repair(spheres, boxes, PointSet{points, extents}, dt, def, looseSpheres, loosePoints));

    // What can touch in the step: the bounds of each body's path (no margin).
    const auto centerOf = [&](std::size_t i) { return spheres.position[i] + spheres.velocity[i] * (0.5f * dt); };
    const auto extentOf = [&](std::size_t i) {
      return spheres.radius[i] + def.contactSlack + glm::length(spheres.velocity[i]) * (0.5f * dt) + gravityTravel;
    };
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> foundSpheres;
    for (const SpherePair& pair : broadPhase.SpherePairs()) {
      foundSpheres.insert({std::min(pair.a, pair.b), std::max(pair.a, pair.b)});
    }
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> foundPoints;
    for (const PointPair& pair : broadPhase.PointPairs()) {
      foundPoints.insert({pair.sphere, pair.point});
    }
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> foundBoxes;
    for (const BoxPair& pair : broadPhase.BoxPairs()) {
      foundBoxes.insert({pair.sphere, pair.box});
    }
    for (std::uint32_t i = 0; i < spheres.size(); ++i) {
      for (std::uint32_t j = i + 1; j < spheres.size(); ++j) {
        if (glm::length(centerOf(i) - centerOf(j)) < extentOf(i) + extentOf(j)) {
          EXPECT_EQ(foundSpheres.count({i, j}), 1u) << "spheres " << i << ", " << j << " in round " << round;
        }
      }
      for (std::uint32_t k = 0; k < points.size(); ++k) {
        if (glm::length(centerOf(i) - points[k]) < extentOf(i) + extents[k]) {
          EXPECT_EQ(foundPoints.count({i, k}), 1u) << "sphere " << i << ", point " << k << " in round " << round;
        }
      }
      glm::vec3 normal;
      if (boxes[0].SignedDistance(centerOf(i), normal) < extentOf(i)) {
        EXPECT_EQ(foundBoxes.count({i, 0}), 1u) << "sphere " << i << " and the wall in round " << round;
      }
    }
    for (const auto& pair : foundSpheres) {
      EXPECT_EQ(foundSpheres.count(pair), 1u);
    }
    for (const auto& pair : foundPoints) {
      EXPECT_EQ(foundPoints.count(pair), 1u);
    }
    for (const auto& pair : foundBoxes) {
      EXPECT_EQ(foundBoxes.count(pair), 1u);
    }
  }
  // Past its share, moving everything asks for a new search instead.
  for (glm::vec3& position : spheres.position) {
    position.x += 1.0f;
  }
  EXPECT_FALSE(broadPhase.FindLoose(spheres, PointSet{points, extents}, dt, def, looseSpheres, loosePoints));
  EXPECT_LT(looseSpheres.size(), spheres.size());  // cut short
  EXPECT_FALSE(broadPhase.Repair(spheres, boxes, PointSet{points, extents}, dt, def, looseSpheres, loosePoints));
}

}  // namespace
}  // namespace physics
