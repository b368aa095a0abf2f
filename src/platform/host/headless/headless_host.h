#pragma once
// The headless host: no window, no sound device, a fixed step per frame. Runs the engine for a
// number of simulated seconds, measuring the CPU time of every tick. The mixer is drained as a
// silent device would, so sounds end as they would on a speaker.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"

namespace host {

struct HeadlessSettings {
  double seconds = 10.0;
  float fixedStep = 1.0f / 60.0f;
  // Called before every tick with the frame number (from 0); bots act here.
  std::function<void(std::uint64_t frame)> beforeTick;
  // Called after every tick with the frame number.
  std::function<void(std::uint64_t frame)> afterTick;
  // Checked before every tick; true ends the run early (an interrupt).
  std::function<bool()> shouldStop;
};

struct TickStats {
  std::uint64_t frames = 0;
  double simulatedSeconds = 0.0;
  std::vector<double> tickMs;  // CPU milliseconds of each tick

  double PercentileMs(double fraction) const;
  double MaxMs() const;
};

TickStats RunHeadless(engine::Engine& engine, const HeadlessSettings& settings);

}  // namespace host
