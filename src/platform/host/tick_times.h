#pragma once
// The CPU times of a run's ticks in a fixed-size histogram: memory stays the same for a minute or
// a night. Buckets are spaced evenly on a log scale (50 a decade, about 4.7 % apart) from 0.1 us to
// 10 s; a percentile answers the upper edge of its bucket, the maximum is exact.
#include <array>
#include <cstdint>

namespace host {

class TickTimes {
 public:
  void Add(double milliseconds);
  // Adds the ticks of another run (a run of several hosts, one after the other).
  void Merge(const TickTimes& other);

  std::uint64_t Count() const { return count_; }
  // The smallest bucket edge at or above which `fraction` of the ticks lie below (0 with none).
  double PercentileMs(double fraction) const;
  double MaxMs() const { return max_; }

 private:
  static constexpr double kLowestMs = 1e-4;
  static constexpr int kBucketsPerDecade = 50;
  static constexpr int kDecades = 8;
  static constexpr int kBuckets = kBucketsPerDecade * kDecades + 1;  // the last holds everything above

  static int BucketOf(double milliseconds);
  static double UpperEdgeOf(int bucket);

  std::array<std::uint64_t, kBuckets> buckets_{};
  std::uint64_t count_ = 0;
  double max_ = 0.0;
};

}  // namespace host
