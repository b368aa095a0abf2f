#include "physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/common.hpp>

#include "physics/counting_sort.h"
#include "physics/float_lanes.h"
#include "physics/four_vec3.h"

namespace physics {
namespace {

struct Bounds {
  glm::vec2 min{std::numeric_limits<float>::max()};
  glm::vec2 max{std::numeric_limits<float>::lowest()};
};

// Non-finite centres are left out of the bounds; CellCoordinate clamps them into the grid.
Bounds BoundsOfEach(std::span<const glm::vec3> centers, Bounds bounds) {
  for (const glm::vec3& c : centers) {
    if (std::isfinite(c.x) && std::isfinite(c.y)) {
      bounds.min = glm::min(bounds.min, glm::vec2(c.x, c.y));
      bounds.max = glm::max(bounds.max, glm::vec2(c.x, c.y));
    }
  }
  return bounds;
}

// Four centres at a time while all are finite (z too); any that is not sends the whole span
// through BoundsOfEach. Min and max of finite values come out the same in any order.
Bounds BoundsOf(std::span<const glm::vec3> centers) {
  const std::size_t fours = centers.size() / kLaneCount * kLaneCount;
  FourVec3 low = RepeatFour(glm::vec3(std::numeric_limits<float>::max()));
  FourVec3 high = RepeatFour(glm::vec3(std::numeric_limits<float>::lowest()));
  FourVec3 zeroIfFinite{};  // x - x is NaN for an infinity or NaN, and NaN stays
  for (std::size_t i = 0; i < fours; i += kLaneCount) {
    const FourVec3 four = LoadFour(&centers[i]);
    low = Min(low, four);
    high = Max(high, four);
    zeroIfFinite = zeroIfFinite + (four - four);
  }
  const auto allZero = [](FloatLanes lanes) { return LaneBits(lanes == FloatLanes{}) == 0xfu; };
  Bounds bounds;
  if (!allZero(zeroIfFinite.lanes[0]) || !allZero(zeroIfFinite.lanes[1]) || !allZero(zeroIfFinite.lanes[2])) {
    bounds = BoundsOfEach(centers, bounds);
  } else {
    // x and y of vector k sit at floats 3k and 3k + 1 of the twelve.
    for (std::size_t k = 0; k < kLaneCount; ++k) {
      const std::size_t x = 3 * k;
      const std::size_t y = 3 * k + 1;
      bounds.min = glm::min(bounds.min, glm::vec2(low.lanes[x / 4][x % 4], low.lanes[y / 4][y % 4]));
      bounds.max = glm::max(bounds.max, glm::vec2(high.lanes[x / 4][x % 4], high.lanes[y / 4][y % 4]));
    }
    bounds = BoundsOfEach(centers.subspan(fours), bounds);
  }
  if (bounds.min.x > bounds.max.x) {
    bounds = {glm::vec2(0.0f), glm::vec2(0.0f)};
  }
  return bounds;
}

// A value's cell along one axis, from 0 to `last`, still as a float: converting an out-of-range
// (or NaN) float to int is undefined, so it is clamped first. One form for a value (Real =
// float) and for lanes of them, so both give the same cells.
template <class Real>
Real ClampedCell(Real value, Real origin, Real last, float inverseCellSize) {
  const Real cell = (value - origin) * inverseCellSize;
  const Real positive = Select(cell > Broadcast<Real>(0.0f), cell, Broadcast<Real>(0.0f));
  return Select(positive >= last, last, positive);
}

}  // namespace

int SpatialGrid::CellCoordinate(float value, float origin, int count) const {
  return static_cast<int>(ClampedCell(value, origin, static_cast<float>(count - 1), inverseCellSize_));
}

void SpatialGrid::Build(std::span<const glm::vec3> centers, float cellSize, std::size_t lowItemCount) {
  const Bounds bounds = BoundsOf(centers);
  const glm::vec2 extent = bounds.max - bounds.min;
  const std::size_t maxCells = std::max<std::size_t>(kMaxCellsPerItem * centers.size(), 64);
  cellSize_ = std::max(cellSize, 1e-4f);
  // Widen the cells until the grid fits its budget; each pass at least doubles the cell area.
  for (;;) {
    const double countX = std::floor(static_cast<double>(extent.x) / static_cast<double>(cellSize_)) + 1.0;
    const double countY = std::floor(static_cast<double>(extent.y) / static_cast<double>(cellSize_)) + 1.0;
    if (countX * countY <= static_cast<double>(maxCells)) {
      cellCountX_ = static_cast<int>(countX);
      cellCountY_ = static_cast<int>(countY);
      break;
    }
    cellSize_ *= std::max(1.5f, static_cast<float>(std::sqrt(countX * countY / static_cast<double>(maxCells))));
  }
  inverseCellSize_ = 1.0f / cellSize_;
  origin_ = bounds.min;

  const std::size_t cellCount = static_cast<std::size_t>(cellCountX_) * static_cast<std::size_t>(cellCountY_);
  itemCellX_.resize(centers.size());
  itemCellY_.resize(centers.size());
  // Four at a time as CellCoordinate does it, z worked along and dropped.
  const FourVec3 origin = RepeatFour({origin_.x, origin_.y, 0.0f});
  const FourVec3 last = RepeatFour({static_cast<float>(cellCountX_ - 1), static_cast<float>(cellCountY_ - 1), 0.0f});
  std::size_t first = 0;
  for (; first + kLaneCount <= centers.size(); first += kLaneCount) {
    const FourVec3 four = LoadFour(&centers[first]);
    std::int32_t coordinates[3 * kLaneCount];
    for (int r = 0; r < 3; ++r) {
      const FloatLanes cell = ClampedCell(four.lanes[r], origin.lanes[r], last.lanes[r], inverseCellSize_);
      const MaskLanes whole = __builtin_convertvector(cell, MaskLanes);
      std::memcpy(&coordinates[kLaneCount * r], &whole, sizeof(whole));
    }
    for (std::size_t k = 0; k < kLaneCount; ++k) {
      itemCellX_[first + k] = coordinates[3 * k];
      itemCellY_[first + k] = coordinates[3 * k + 1];
    }
  }
  for (; first < centers.size(); ++first) {
    itemCellX_[first] = CellCoordinate(centers[first].x, origin_.x, cellCountX_);
    itemCellY_[first] = CellCoordinate(centers[first].y, origin_.y, cellCountY_);
  }
  sorted_.resize(centers.size());
  sortedCellX_.resize(centers.size());
  sortedCellY_.resize(centers.size());
  cellLowCount_.assign(cellCount, 0);
  const auto cellOf = [this](std::size_t i) {
    return RowStart(itemCellY_[i]) + static_cast<std::size_t>(itemCellX_[i]);
  };
  CountingSort(centers.size(), cellCount, cellOf, cellStart_, [&](std::size_t i, std::uint32_t position) {
    sorted_[position] = static_cast<std::uint32_t>(i);
    sortedCellX_[position] = itemCellX_[i];
    sortedCellY_[position] = itemCellY_[i];
    cellLowCount_[cellOf(i)] += i < lowItemCount ? 1 : 0;
  });
}

}  // namespace physics
