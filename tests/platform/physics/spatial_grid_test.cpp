/*
 * Checks the grid against a brute-force search over the same seeded centres, with at most one
 * coordinate made non-finite. Build sorts the items into cells, and both queries then hand out
 * runs of positions in that sorted order. The forward runs must give each close pair once over the
 * whole sweep, and the runs near a centre must include each close item. Both may also return items
 * further off, which the test allows.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "physics/spatial_grid.h"
#include "support/unit_random.h"

namespace physics {
namespace {

using test_support::NextUnit;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct GridCase {
  const char* name;
  int count;
  // Item index and the value put into one of its axes (0 x, 1 y, 2 z); index -1 for none.
  int badItem;
  int badAxis;
  float badValue;
  friend void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }
};

class SpatialGridCase : public ::testing::TestWithParam<GridCase> {};

// Items are cut into cells four at a time and the rest one by one; a non-finite centre anywhere
// must neither stretch the grid nor lose a finite neighbour pair.
TEST_P(SpatialGridCase, VisitsEveryNeighbourPairOnceAndFindsEveryItemInRange) {
  const GridCase c = GetParam();
  constexpr float kCell = 0.5f;
  std::uint32_t seed = 777;
  std::vector<glm::vec3> centers;
  for (int i = 0; i < c.count; ++i) {
    centers.push_back({(NextUnit(seed) - 0.5f) * 6.0f, (NextUnit(seed) - 0.5f) * 4.0f, NextUnit(seed)});
  }
  if (c.badItem >= 0) {
    // Overwritten after all the random draws, so the other centres are the same in each case of 61
    // items.
    centers[static_cast<std::size_t>(c.badItem)][c.badAxis] = c.badValue;
  }
  // Depth is left out: an item with only a NaN z must still be found by its x and y.
  const auto finite = [&](std::size_t i) { return std::isfinite(centers[i].x) && std::isfinite(centers[i].y); };

  SpatialGrid grid;
  grid.Build(centers, kCell);
  EXPECT_EQ(grid.CellSize(), kCell);  // a non-finite bound would have widened the cells
  const std::span<const std::uint32_t> sorted = grid.SortedItems();
  // A lost item would make this set smaller, and that includes the non-finite one, which must keep
  // a place in the order.
  ASSERT_EQ(std::set<std::uint32_t>(sorted.begin(), sorted.end()).size(), centers.size());

  std::multiset<std::pair<std::uint32_t, std::uint32_t>> visited;
  for (std::uint32_t k = 0; k < sorted.size(); ++k) {
    grid.ForEachForwardRun(k, [&](std::uint32_t begin, std::uint32_t end) {
      for (std::uint32_t m = begin; m < end; ++m) {
        // Either item of a pair may come first in the sorted order, so the smaller index goes
        // first to give both the same key.
        visited.insert({std::min(sorted[k], sorted[m]), std::max(sorted[k], sorted[m])});
      }
    });
  }
  for (const auto& pair : visited) {
    EXPECT_EQ(visited.count(pair), 1u) << pair.first << ", " << pair.second;
  }
  for (std::uint32_t i = 0; i < centers.size(); ++i) {
    if (!finite(i)) {
      continue;
    }
    std::set<std::uint32_t> near;
    grid.ForEachRunNear(centers[i], kCell, [&](std::uint32_t begin, std::uint32_t end) {
      // begin and end are positions in the sorted order, so they are turned into item indices
      // here.
      near.insert(sorted.begin() + begin, sorted.begin() + end);
    });
    for (std::uint32_t j = 0; j < centers.size(); ++j) {
      if (j == i || !finite(j)) {
        continue;
      }
      // Nearness is per axis, a square and not a circle: items 0.4 apart on both axes count,
      // though their distance is about 0.57.
      const bool close = std::abs(centers[j].x - centers[i].x) < kCell && std::abs(centers[j].y - centers[i].y) < kCell;
      if (close) {
        EXPECT_EQ(visited.count({std::min(i, j), std::max(i, j)}), 1u) << "items " << i << ", " << j;
        EXPECT_EQ(near.count(j), 1u) << "item " << j << " near " << i;
      }
    }
  }
}

// 61 is 15 fours and one over, so item 60 is the one cut alone, while items 2, 5 and 9 sit in
// different lanes of the first three fours.
INSTANTIATE_TEST_SUITE_P(Centers, SpatialGridCase,
                         ::testing::Values(GridCase{"AllFinite", 61, -1, 0, 0.0f},
                                           GridCase{"NaNInALane", 61, 2, 0, kNaN},
                                           GridCase{"InfinityInALane", 61, 5, 1, -kInfinity},
                                           GridCase{"NaNDepthOnly", 61, 9, 2, kNaN},
                                           GridCase{"NaNInTheTail", 61, 60, 1, kNaN}),
                         [](const ::testing::TestParamInfo<GridCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace physics
