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
// trail of steady length allocates nothing. Version() changes with every change to the points.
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
  const TrailPoint& operator[](std::size_t i) const { return slots_[(head_ + i) & (slots_.size() - 1)]; }
  const TrailPoint& front() const { return slots_[head_]; }
  const TrailPoint& back() const { return (*this)[size_ - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }
  std::uint64_t Version() const { return version_; }

  void push_back(const TrailPoint& point);
  void pop_front();
  void clear();

 private:
  std::vector<TrailPoint> slots_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace engine
