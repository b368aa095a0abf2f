#include "physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace physics {
namespace {

struct Bounds {
  glm::vec2 min{std::numeric_limits<float>::max()};
  glm::vec2 max{std::numeric_limits<float>::lowest()};
};

// Non-finite centres are left out of the bounds; CellCoordinate clamps them into the grid.
Bounds BoundsOf(std::span<const glm::vec3> centers) {
  Bounds bounds;
  for (const glm::vec3& c : centers) {
    if (std::isfinite(c.x) && std::isfinite(c.y)) {
      bounds.min = glm::min(bounds.min, glm::vec2(c.x, c.y));
      bounds.max = glm::max(bounds.max, glm::vec2(c.x, c.y));
    }
  }
  if (bounds.min.x > bounds.max.x) {
    bounds = {glm::vec2(0.0f), glm::vec2(0.0f)};
  }
  return bounds;
}

}  // namespace

int SpatialGrid::CellCoordinate(float value, float origin, int count) const {
  const float cell = (value - origin) * inverseCellSize_;
  // Clamp as float first: converting an out-of-range (or NaN) float to int is undefined.
  if (!(cell > 0.0f)) {
    return 0;
  }
  const float last = static_cast<float>(count - 1);
  return cell >= last ? count - 1 : static_cast<int>(cell);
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
  // Counting sort: cell c's count goes to cellStart_[c + 2], whose prefix sums leave the start of
  // cell c in cellStart_[c + 1]. Filling front to back through those as cursors keeps each
  // cell's items in increasing index order and moves each cursor onto the next cell's start, so
  // afterwards cellStart_[c] is the start of cell c and cellStart_[cellCount] the item count.
  cellStart_.assign(cellCount + 2, 0);
  itemCell_.resize(centers.size());
  itemCellX_.resize(centers.size());
  itemCellY_.resize(centers.size());
  sorted_.resize(centers.size());
  sortedCellX_.resize(centers.size());
  sortedCellY_.resize(centers.size());
  for (std::size_t i = 0; i < centers.size(); ++i) {
    const int x = CellCoordinate(centers[i].x, origin_.x, cellCountX_);
    const int y = CellCoordinate(centers[i].y, origin_.y, cellCountY_);
    const std::uint32_t cell = static_cast<std::uint32_t>(y * cellCountX_ + x);
    itemCell_[i] = cell;
    itemCellX_[i] = x;
    itemCellY_[i] = y;
    ++cellStart_[cell + 2];
  }
  for (std::size_t c = 2; c <= cellCount; ++c) {
    cellStart_[c] += cellStart_[c - 1];
  }
  cellLowEnd_.assign(cellStart_.begin() + 1, cellStart_.begin() + 1 + static_cast<std::ptrdiff_t>(cellCount));
  for (std::size_t i = 0; i < centers.size(); ++i) {
    const std::uint32_t position = cellStart_[itemCell_[i] + 1]++;
    sorted_[position] = static_cast<std::uint32_t>(i);
    sortedCellX_[position] = itemCellX_[i];
    sortedCellY_[position] = itemCellY_[i];
    if (i < lowItemCount) {
      cellLowEnd_[itemCell_[i]] = position + 1;
    }
  }
}

}  // namespace physics
