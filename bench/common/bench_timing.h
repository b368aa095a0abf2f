#pragma once
// Clocks, a median and percentiles for the frame benchmarks.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "compat/thread_cpu_clock.h"

namespace bench {

inline double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: what it spent itself, not waiting.
inline double ThreadCpuMs() { return compat::ThreadCpuMilliseconds(); }

inline double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

// The sample at fraction (0..1) of the way from the smallest to the largest, rounded down. Not
// Median at 0.5: for an even count this takes the lower of the two middle samples.
inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto at = static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
  return samples[at];
}

}  // namespace bench
