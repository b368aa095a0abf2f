#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace physics {

// A stable counting sort of elements 0 .. count - 1 by their keys (each below keyCount): linear,
// and `starts` keeps its storage between calls. Afterwards starts[k] is where key k's elements
// begin in the sorted order and starts[keyCount] is count. place(i, position) is called for each
// element in increasing order of i, so elements of one key keep their order.
//
// Each key's count goes to starts[key + 2], whose prefix sums leave the start of key k in
// starts[k + 1]; placing through those as cursors moves each onto the next key's start.
template <class KeyOf, class Place>
void CountingSort(std::size_t count, std::size_t keyCount, KeyOf&& keyOf, std::vector<std::uint32_t>& starts,
                  Place&& place) {
  starts.assign(keyCount + 2, 0);
  for (std::size_t i = 0; i < count; ++i) {
    ++starts[keyOf(i) + 2];
  }
  for (std::size_t k = 2; k <= keyCount; ++k) {
    starts[k] += starts[k - 1];
  }
  for (std::size_t i = 0; i < count; ++i) {
    place(i, starts[keyOf(i) + 1]++);
  }
}

}  // namespace physics
