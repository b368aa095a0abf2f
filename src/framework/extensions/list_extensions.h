#pragma once
// Shuffling and sampling of indexable lists, and a re-pairing of dictionaries. Work on any list
// with size() and operator[] (std::vector, std::deque, std::array) and any map with iteration
// and insert (std::unordered_map, std::map).
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace vesk::framework::extensions {

class ListExtensions {
 public:
  ListExtensions() = delete;

  // With the engine's shared generator: every element is exchanged with an earlier one, never
  // with itself, so the result is one single cycle and no element keeps its place. Lists of
  // fewer than two elements are left unchanged.
  template <class List>
  static void Shuffle(List& list, engine::Random& random) {
    for (int i = Count(list) - 1; i >= 1; --i) SwapAt(list, random.Range(0, i), i);
  }

  // With a generator seeded with seed: the same seed gives the same order; an element may stay.
  template <class List>
  static void Shuffle(List& list, int seed) {
    engine::Random generator = SeededGenerator(seed);
    for (int i = Count(list) - 1; i >= 1; --i) SwapAt(list, generator.Range(0, i + 1), i);
  }

  // The element that a generator seeded with seed picks; the same seed gives the same element.
  template <class List>
  static typename List::value_type GetRandomItem(const List& list, int seed) {
    if (list.size() == 0) throw std::out_of_range("GetRandomItem: the list is empty");
    engine::Random generator = SeededGenerator(seed);
    return list[static_cast<std::size_t>(generator.Range(0, Count(list)))];
  }

  // A new dictionary with the same keys, in the source's order, each paired with the value at
  // the mirrored position (keys a, b, c with values 1, 2, 3 give a->3, b->2, c->1).
  template <class Map>
  static Map DictReverse(const Map& source) {
    std::vector<typename Map::key_type> keys;
    std::vector<typename Map::mapped_type> values;
    for (const auto& [key, value] : source) {
      keys.push_back(key);
      values.push_back(value);
    }
    Map reversed;
    for (std::size_t i = 0; i < keys.size(); ++i) reversed.emplace(keys[i], values[values.size() - 1 - i]);
    return reversed;
  }

 private:
  static engine::Random SeededGenerator(int seed) { return engine::Random(static_cast<std::uint32_t>(seed)); }

  template <class List>
  static int Count(const List& list) {
    return static_cast<int>(list.size());
  }

  template <class List>
  static void SwapAt(List& list, int a, int b) {
    using std::swap;
    swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
  }
};

}  // namespace vesk::framework::extensions
