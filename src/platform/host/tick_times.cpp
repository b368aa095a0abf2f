/*
 * Sorts tick times into logarithmic buckets and reads percentiles back by counting up from the
 * fastest. Count and maximum are kept beside the buckets, so merging runs loses nothing further.
 */
#include "host/tick_times.h"

#include <algorithm>
#include <cmath>

namespace host {

int TickTimes::BucketOf(double milliseconds) {
  if (!(milliseconds > kLowestMs)) return 0;  // NaN and negative times count as the fastest
  // 16 ms lies at 260.2 and rounds up to bucket 261, whose upper edge is about 16.6 ms.
  const double position = std::log10(milliseconds / kLowestMs) * kBucketsPerDecade;
  return static_cast<int>(std::clamp(std::ceil(position), 0.0, static_cast<double>(kBuckets - 1)));
}

double TickTimes::UpperEdgeOf(int bucket) {
  return kLowestMs * std::pow(10.0, static_cast<double>(bucket) / kBucketsPerDecade);
}

void TickTimes::Add(double milliseconds) {
  ++buckets_[static_cast<std::size_t>(BucketOf(milliseconds))];
  ++count_;
  if (milliseconds > max_) max_ = milliseconds;
}

void TickTimes::Merge(const TickTimes& other) {
  for (std::size_t i = 0; i < buckets_.size(); ++i) buckets_[i] += other.buckets_[i];
  count_ += other.count_;
  max_ = std::max(max_, other.max_);
}

double TickTimes::PercentileMs(double fraction) const {
  if (count_ == 0) return 0.0;
  // The rank counts from 1: half of 5 ticks gives 2.5, hence the third. A fraction of 0 still asks
  // for the first.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_));
  const auto wanted = static_cast<std::uint64_t>(std::max(rank, 1.0));
  std::uint64_t seen = 0;
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    seen += buckets_[static_cast<std::size_t>(bucket)];
    // The top bucket holds everything above the scale: only the maximum says where.
    if (seen >= wanted) return bucket == kBuckets - 1 ? max_ : std::min(UpperEdgeOf(bucket), max_);
  }
  return max_;
}

}  // namespace host
