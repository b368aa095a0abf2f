#include "host/cpu_clock.h"

#include <ctime>

namespace host {

double CpuMilliseconds() {
  timespec now{};
#ifdef CLOCK_THREAD_CPUTIME_ID
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
#else
  // No per-thread CPU clock (the browser): the monotonic clock, which the main thread owns there.
  clock_gettime(CLOCK_MONOTONIC, &now);
#endif
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace host
