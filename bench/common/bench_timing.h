#pragma once
// Clocks and a median for the frame benchmarks.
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

}  // namespace bench
