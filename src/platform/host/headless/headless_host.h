#pragma once
// The headless host: no window, no sound device, a fixed step per frame, as fast as the machine
// goes. Bots act in the beforeTick hook; the mixer is drained as a silent device would, so sounds
// end as they would on a speaker.
#include "audio/silent_drain.h"
#include "host/host.h"

namespace host {

class HeadlessHost : public Host {
 public:
  HeadlessHost(engine::Engine& engine, double fixedStep, HostHooks hooks = {});

 protected:
  void PumpEvents() override {}
  double FrameSeconds() override { return step_; }
  void AdvanceSound(double seconds) override { silentDevice_.Advance(seconds); }

 private:
  double step_;
  audio::SilentDrain silentDevice_;
};

}  // namespace host
