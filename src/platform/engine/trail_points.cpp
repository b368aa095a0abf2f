/*
 * Adds, drops and renews points in a ring; as the slot count is a power of two, masking with the
 * count minus one wraps an index.
 */
#include "engine/trail_points.h"

#include <utility>

namespace engine {

void TrailPoints::push_back(const TrailPoint& point) {
  if (size_ > 0) slots_[(head_ + size_ - 1) & (slots_.size() - 1)] = newest_;  // its renewed time
  if (size_ == slots_.size()) {
    // Unrolled into twice the slots, oldest first.
    std::vector<TrailPoint> grown(slots_.empty() ? 32 : 2 * slots_.size());
    for (std::size_t i = 0; i < size_; ++i) grown[i] = (*this)[i];
    slots_ = std::move(grown);
    head_ = 0;
  }
  // With 32 slots, head 30 and 5 points, the new one goes to 35 & 31 = slot 3.
  slots_[(head_ + size_) & (slots_.size() - 1)] = point;
  newest_ = point;
  ++size_;
  ++version_;
}

void TrailPoints::pop_front() {
  if (size_ == 0) return;
  head_ = (head_ + 1) & (slots_.size() - 1);
  --size_;
  ++version_;
}

void TrailPoints::RenewNewest(double time) {
  if (size_ > 0) newest_.time = time;
}

void TrailPoints::clear() {
  head_ = 0;
  size_ = 0;
  ++version_;
}

}  // namespace engine
