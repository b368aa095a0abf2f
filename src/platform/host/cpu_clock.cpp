/*
 * Forwards to the compat layer's clock for the calling thread.
 */
#include "host/cpu_clock.h"

#include "compat/thread_cpu_clock.h"

namespace host {

double CpuMilliseconds() { return compat::ThreadCpuMilliseconds(); }

}  // namespace host
