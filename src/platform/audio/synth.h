#pragma once
// The game's three sound clips, made in code: a rope snap for a tear, a soft drop for a ball and
// a chime for a sale. The same sample rate and seed always give the same samples.
#include <cstdint>

#include "audio/audio_clip.h"

namespace audio {

class Synth {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

  explicit Synth(int sampleRate = 48000, std::uint32_t seed = kDefaultSeed);

  // Weight: a short crack over a heavy thump falling from 120 to 40 Hz, a low rumble and the
  // rope's twang; ~0.6 s.
  AudioClip RopeSnap() const;
  // A soft, quiet "tock" that falls in pitch: damped sines, no noise, nothing above a few kHz;
  // ~0.12 s. Played many times a second, so the mixer varies it from play to play.
  AudioClip BallDrop() const;
  // A reward: a rising major arpeggio of four bells, the last ringing on; ~1.3 s.
  AudioClip SaleChime() const;

  int SampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  std::uint32_t seed_;
};

}  // namespace audio
