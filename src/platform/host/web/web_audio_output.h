#pragma once
// Plays the engine's mixer through the page's Web Audio context: every frame the mixer is pulled
// for as much sound as keeps a short queue ahead of what the speaker plays. Until the context
// runs (browsers wait for the player's first touch) and in a browser without Web Audio, the
// mixer is drained as a silent device would, so sounds still end on time.
#include <vector>

#include "audio/mixer.h"
#include "audio/silent_drain.h"

namespace host {

class WebAudioOutput {
 public:
  explicit WebAudioOutput(audio::Mixer& mixer);

  bool Available() const { return available_; }
  bool Playing() const;
  // After a frame of `seconds`: tops the queue up, or drains silently while nothing plays.
  void Advance(double seconds);

 private:
  audio::Mixer& mixer_;
  audio::SilentDrain silent_;
  std::vector<float> samples_;  // interleaved, as the mixer makes them
  std::vector<float> planar_;   // channel after channel, as the page takes them
  bool available_ = false;
};

}  // namespace host
