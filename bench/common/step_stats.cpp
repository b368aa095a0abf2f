/*
 * Reduces a list of recorded step times to a mean, a percentile or a maximum in nanoseconds, or
 * merges two such lists; the summaries of an empty list are 0.
 */
#include "step_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double StepStats::MeanNs() const {
  if (nanoseconds_.empty()) {
    return 0.0;
  }
  return std::accumulate(nanoseconds_.begin(), nanoseconds_.end(), 0.0) / static_cast<double>(nanoseconds_.size());
}

double StepStats::PercentileNs(double fraction) const {
  if (nanoseconds_.empty()) {
    return 0.0;
  }
  std::vector<double> sorted = nanoseconds_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, made zero-based: with 10 samples, 0.99 gives ceil(9.9) - 1 = 9, the largest.
  // Fraction 0 gives -1, which the clamp lifts to 0.
  const double rank = std::ceil(fraction * static_cast<double>(sorted.size())) - 1.0;
  const auto index = static_cast<std::size_t>(std::clamp(rank, 0.0, static_cast<double>(sorted.size() - 1)));
  return sorted[index];
}

StepStats StepStats::FasterOfEach(const StepStats& first, const StepStats& second) {
  StepStats faster;
  // Steps pair up by index, so the tail of the longer run is dropped.
  const std::size_t count = std::min(first.Count(), second.Count());
  for (std::size_t i = 0; i < count; ++i) {
    faster.nanoseconds_.push_back(std::min(first.nanoseconds_[i], second.nanoseconds_[i]));
  }
  return faster;
}

double StepStats::MaxNs() const {
  return nanoseconds_.empty() ? 0.0 : *std::max_element(nanoseconds_.begin(), nanoseconds_.end());
}
