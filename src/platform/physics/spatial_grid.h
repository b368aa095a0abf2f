#pragma once

#include <algorithm>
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
  // Items below `lowItemCount` (all of them by default) are the low items of ForEachForwardLowRun.
  void Build(std::span<const glm::vec3> centers, float cellSize, std::size_t lowItemCount = ~std::size_t{0});

  // Calls visitRun(begin, end) for every grid row the square of half-width `range` around
  // `center` (x and y only) overlaps: SortedItems()[begin, end) are the row's items in the
  // overlapped cells, so a caller keeping per-item data in sorted order reads it contiguously.
  template <class VisitRun>
  void ForEachRunNear(const glm::vec3& center, float range, VisitRun&& visitRun) const {
    if (cellCountX_ == 0) {
      return;
    }
    const int x0 = CellCoordinate(center.x - range, origin_.x, cellCountX_);
    const int x1 = CellCoordinate(center.x + range, origin_.x, cellCountX_);
    const int y0 = CellCoordinate(center.y - range, origin_.y, cellCountY_);
    const int y1 = CellCoordinate(center.y + range, origin_.y, cellCountY_);
    for (int y = y0; y <= y1; ++y) {
      const std::size_t rowStart = RowStart(y);
      visitRun(cellStart_[rowStart + static_cast<std::size_t>(x0)],
               cellStart_[rowStart + static_cast<std::size_t>(x1) + 1]);
    }
  }

  // Calls visitRun(begin, end) for the runs of SortedItems() after sorted position
  // `sortedPosition` in the cells its item shares a side or corner with, each pair of such cells
  // once over all items: the rest of its own cell and the next cell of its row, then the three
  // cells of the row above. Calling it for every item visits every pair of items in the same or
  // neighbouring cells exactly once.
  template <class VisitRun>
  void ForEachForwardRun(std::uint32_t sortedPosition, VisitRun&& visitRun) const {
    const int x = sortedCellX_[sortedPosition];
    const int y = sortedCellY_[sortedPosition];
    const int right = std::min(x + 1, cellCountX_ - 1);
    visitRun(sortedPosition + 1, cellStart_[RowStart(y) + static_cast<std::size_t>(right) + 1]);
    if (y + 1 < cellCountY_) {
      const std::size_t above = RowStart(y + 1);
      visitRun(cellStart_[above + static_cast<std::size_t>(std::max(x - 1, 0))],
               cellStart_[above + static_cast<std::size_t>(right) + 1]);
    }
  }

  // As ForEachForwardRun for an item that is not low, visiting only the low items: each cell
  // keeps its items in increasing index order, so its low items lead it and the rest of the
  // item's own cell has none.
  template <class VisitRun>
  void ForEachForwardLowRun(std::uint32_t sortedPosition, VisitRun&& visitRun) const {
    const int x = sortedCellX_[sortedPosition];
    const int y = sortedCellY_[sortedPosition];
    const int right = std::min(x + 1, cellCountX_ - 1);
    if (right != x) {
      VisitLowItems(RowStart(y) + static_cast<std::size_t>(right), visitRun);
    }
    if (y + 1 < cellCountY_) {
      const std::size_t above = RowStart(y + 1);
      for (int column = std::max(x - 1, 0); column <= right; ++column) {
        VisitLowItems(above + static_cast<std::size_t>(column), visitRun);
      }
    }
  }

  // Item indices in cell order (row by row, bottom row first).
  std::span<const std::uint32_t> SortedItems() const { return sorted_; }
  float CellSize() const { return cellSize_; }

  static constexpr std::size_t kMaxCellsPerItem = 4;  // bounds memory when items fly far apart

 private:
  int CellCoordinate(float value, float origin, int count) const;
  template <class VisitRun>
  void VisitLowItems(std::size_t cell, VisitRun&& visitRun) const {
    visitRun(cellStart_[cell], cellStart_[cell] + cellLowCount_[cell]);
  }
  std::size_t RowStart(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(cellCountX_); }

  glm::vec2 origin_{0.0f};
  float cellSize_ = 1.0f;
  float inverseCellSize_ = 1.0f;
  int cellCountX_ = 0;
  int cellCountY_ = 0;
  std::vector<std::uint32_t> cellStart_;    // cell c's items: sorted_[cellStart_[c], cellStart_[c + 1])
  std::vector<std::uint32_t> cellLowCount_;  // how many of them, from the start, are low items
  std::vector<std::int32_t> itemCellX_;
  std::vector<std::int32_t> itemCellY_;
  std::vector<std::uint32_t> sorted_;
  std::vector<std::int32_t> sortedCellX_;  // the cell coordinates of sorted_'s items
  std::vector<std::int32_t> sortedCellY_;
};

}  // namespace physics
