#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace physics {

// A dense uniform grid over the x-y plane, rebuilt every step by counting sort: linear in the
// number of items, and its buffers only grow, so after warm-up a step allocates nothing.
// The game's world is a vertical plane, so z is left to the narrow phase; items spread along z
// still meet every true neighbour, only with more candidates.
class SpatialGrid {
 public:
  // Sorts `centers` into cells of at least `cellSize`. The cell size grows when the items are
  // spread so far apart that the grid would need more than kMaxCellsPerItem cells per item.
  void Build(std::span<const glm::vec3> centers, float cellSize);

  // Calls visit(item) for every item whose cell overlaps the square of half-width `range`
  // around `center` (x and y only). Items of one grid row come as one contiguous run.
  template <class Visit>
  void ForEachNear(const glm::vec3& center, float range, Visit&& visit) const {
    if (cellCountX_ == 0) {
      return;
    }
    const int x0 = CellCoordinate(center.x - range, origin_.x, cellCountX_);
    const int x1 = CellCoordinate(center.x + range, origin_.x, cellCountX_);
    const int y0 = CellCoordinate(center.y - range, origin_.y, cellCountY_);
    const int y1 = CellCoordinate(center.y + range, origin_.y, cellCountY_);
    for (int y = y0; y <= y1; ++y) {
      const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(cellCountX_);
      const std::uint32_t begin = cellStart_[rowStart + static_cast<std::size_t>(x0)];
      const std::uint32_t end = cellStart_[rowStart + static_cast<std::size_t>(x1) + 1];
      for (std::uint32_t k = begin; k < end; ++k) {
        visit(sorted_[k]);
      }
    }
  }

  // Item indices in cell order (row by row, bottom row first).
  std::span<const std::uint32_t> SortedItems() const { return sorted_; }
  float CellSize() const { return cellSize_; }

  static constexpr std::size_t kMaxCellsPerItem = 4;  // bounds memory when items fly far apart

 private:
  int CellCoordinate(float value, float origin, int count) const;

  glm::vec2 origin_{0.0f};
  float cellSize_ = 1.0f;
  float inverseCellSize_ = 1.0f;
  int cellCountX_ = 0;
  int cellCountY_ = 0;
  std::vector<std::uint32_t> cellStart_;  // prefix sums, one past the last cell
  std::vector<std::uint32_t> itemCell_;
  std::vector<std::uint32_t> sorted_;
};

}  // namespace physics
