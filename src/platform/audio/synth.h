#pragma once
// The game's three sound clips, made in code: a rope snap for a tear, a soft tick for a ball
// drop and a chime for a sale. The same sample rate and seed always give the same samples.
#include <cstdint>

#include "audio/audio_clip.h"

namespace audio {

class Synth {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

  explicit Synth(int sampleRate = 48000, std::uint32_t seed = kDefaultSeed);

  // A sharp noise burst that dies within tens of milliseconds over a low, falling thump; ~0.3 s.
  AudioClip RopeSnap() const;
  // A short, quiet pluck: two damped sines, no noise, so nothing above a few kHz; ~0.08 s.
  AudioClip BallTick() const;
  // Three inharmonic bell partials, the higher ones fading sooner; ~1.4 s.
  AudioClip SaleChime() const;

  int SampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  std::uint32_t seed_;
};

}  // namespace audio
