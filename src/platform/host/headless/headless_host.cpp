#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "audio/silent_drain.h"

namespace host {
namespace {

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

double TickStats::PercentileMs(double fraction) const {
  if (tickMs.empty()) return 0.0;
  std::vector<double> sorted = tickMs;
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(fraction * static_cast<double>(sorted.size()));
  const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
  return sorted[index];
}

double TickStats::MaxMs() const { return tickMs.empty() ? 0.0 : *std::max_element(tickMs.begin(), tickMs.end()); }

TickStats RunHeadless(engine::Engine& engine, const HeadlessSettings& settings) {
  TickStats stats;
  const double step = settings.fixedStep;
  const auto frames = static_cast<std::uint64_t>(std::llround(settings.seconds / step));
  audio::SilentDrain silentDevice(engine.Mixer());
  stats.tickMs.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(frames, 1u << 20)));
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    if (settings.shouldStop && settings.shouldStop()) break;
    if (settings.beforeTick) settings.beforeTick(frame);
    const double start = ThreadCpuMs();
    engine.Tick(step);
    stats.tickMs.push_back(ThreadCpuMs() - start);
    if (settings.afterTick) settings.afterTick(frame);
    silentDevice.Advance(step);
    ++stats.frames;
    stats.simulatedSeconds += step;
  }
  return stats;
}

}  // namespace host
