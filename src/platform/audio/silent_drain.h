#pragma once
// Pulls the mixer as a device would when there is none to play to (headless runs, no sound
// card): sounds still advance and end on time, but no sample is made, since nobody hears them.
// Time comes in seconds; the part of a frame left over is carried to the next call.
#include "audio/mixer.h"

namespace audio {

class SilentDrain {
 public:
  explicit SilentDrain(Mixer& mixer) : mixer_(mixer) {}

  void Advance(double seconds);

 private:
  Mixer& mixer_;
  double owedFrames_ = 0.0;
};

}  // namespace audio
