#pragma once
// The clock that counts the calling thread's CPU time. Emscripten names CLOCK_THREAD_CPUTIME_ID
// but its clock_gettime refuses it; the browser build has one thread, measured there on the
// monotonic clock (which also counts any time the browser takes the thread away).
#include <ctime>

namespace compat {

#if defined(__EMSCRIPTEN__)
inline constexpr clockid_t kThreadCpuClock = CLOCK_MONOTONIC;
#else
inline constexpr clockid_t kThreadCpuClock = CLOCK_THREAD_CPUTIME_ID;
#endif

// CPU milliseconds of the calling thread so far.
inline double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(kThreadCpuClock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace compat
