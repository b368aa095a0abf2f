#pragma once
// The engine's one shared random generator. Integer ranges exclude their maximum, float ranges
// include both ends. The distributions are written here (not taken from <random>) so a seed
// gives the same numbers with every standard library, native and web.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}

  void Seed(std::uint32_t seed) { generator_.seed(seed); }

  // Uniform in [min, max); answers min when the range is empty.
  int Range(int min, int max);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  std::uint32_t NextU32() { return static_cast<std::uint32_t>(generator_()); }
  // Uniform in [0, bound); bound must be above 0.
  std::uint32_t Below(std::uint32_t bound);

 private:
  std::mt19937 generator_;
};

}  // namespace engine
