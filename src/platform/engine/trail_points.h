#pragma once
// The points a trail renderer records.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct TrailPoint {
  glm::vec3 position;
  double time;
};

// A trail's points, oldest first: a ring that keeps its storage (a power of two of slots), so a
// trail of steady length allocates nothing. Version() changes whenever a point is added or
// removed; renewing the newest point's time leaves the path, and the version, as they are.
// The newest point is also kept in the ring object itself: a resting trail, one renewed point,
// is then read and renewed every frame without touching the slots (for hundreds of resting
// balls, that memory is what a frame would wait on).
class TrailPoints {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TrailPoint;
    using difference_type = std::ptrdiff_t;
    using pointer = const TrailPoint*;
    using reference = const TrailPoint&;

    Iterator() = default;
    Iterator(const TrailPoints* points, std::size_t index) : points_(points), index_(index) {}
    reference operator*() const { return (*points_)[index_]; }
    pointer operator->() const { return &(*points_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const TrailPoints* points_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const TrailPoint& operator[](std::size_t i) const {
    return i + 1 == size_ ? newest_ : slots_[(head_ + i) & (slots_.size() - 1)];
  }
  const TrailPoint& front() const { return (*this)[0]; }
  const TrailPoint& back() const { return newest_; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }
  std::uint64_t Version() const { return version_; }

  void push_back(const TrailPoint& point);
  void pop_front();
  // The newest point stays where it is, seen again at `time`. Nothing happens when empty.
  void RenewNewest(double time);
  void clear();

 private:
  std::vector<TrailPoint> slots_;
  TrailPoint newest_{};  // the newest point while there is one; its slot may hold an older time
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace engine
