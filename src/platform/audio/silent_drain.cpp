#include "audio/silent_drain.h"

#include <cmath>

namespace audio {

void SilentDrain::Advance(double seconds) {
  if (!(seconds > 0.0)) return;
  owedFrames_ += seconds * mixer_.SampleRate();
  // Rounded, not floored: a step that is a whole number of frames (1/60 s at 48 kHz) but lands a
  // hair short in floating point still mixes its whole frames.
  const double whole = std::round(owedFrames_);
  if (whole < 1.0) return;
  owedFrames_ -= whole;
  mixer_.Advance(static_cast<int>(whole));
}

}  // namespace audio
