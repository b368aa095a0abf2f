/*
 * Supplies frame times without reading a clock, from either the game's step or a display's rate.
 */
#include "host/headless/headless_host.h"

#include <algorithm>

namespace host {

HeadlessHost::HeadlessHost(engine::Engine& engine, HostHooks hooks, HeadlessDisplay display)
    : Host(engine, std::move(hooks)), display_(display), jitter_(display.seed), silentDevice_(engine.Mixer()) {}

double HeadlessHost::FrameSeconds() {
  if (!(display_.rate > 0.0)) return Clock().Step();
  double seconds = 1.0 / display_.rate;
  if (display_.jitter > 0.0) seconds += std::uniform_real_distribution<double>(-display_.jitter, display_.jitter)(jitter_);
  // Large jitter could turn time negative: 1/60 s minus 0.02 is about -0.0033.
  return std::max(0.0, seconds);
}

}  // namespace host
