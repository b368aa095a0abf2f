#include "physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "physics/counting_sort.h"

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
  itemCellX_.resize(centers.size());
  itemCellY_.resize(centers.size());
  for (std::size_t i = 0; i < centers.size(); ++i) {
    itemCellX_[i] = CellCoordinate(centers[i].x, origin_.x, cellCountX_);
    itemCellY_[i] = CellCoordinate(centers[i].y, origin_.y, cellCountY_);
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
