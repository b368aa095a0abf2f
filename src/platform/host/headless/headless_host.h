#pragma once
// The headless host: no window, no sound device, as fast as the machine goes. By default every
// frame is one step of the game; standing in for a screen it takes frames of a display's rate
// instead (with jitter for uneven ones), which the step clock turns into steps as a window's
// frames would be. Bots act in the beforeStep hook; the mixer is drained as a silent device
// would, so sounds end as they would on a speaker.
#include <cstdint>
#include <random>

#include "audio/silent_drain.h"
#include "host/host.h"

namespace host {

// A screen that a headless run stands in for.
struct HeadlessDisplay {
  double rate = 0.0;    // frames a second; 0: one frame per step
  double jitter = 0.0;  // each frame up to this many seconds longer or shorter, evenly at random
  std::uint32_t seed = 1;  // of the jitter: the same uneven frames every run
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(engine::Engine& engine, HostHooks hooks = {}, HeadlessDisplay display = {});

 protected:
  void PumpEvents() override {}
  double FrameSeconds() override;
  void AdvanceSound(double seconds) override { silentDevice_.Advance(seconds); }

 private:
  HeadlessDisplay display_;
  std::mt19937 jitter_;
  audio::SilentDrain silentDevice_;
};

}  // namespace host
