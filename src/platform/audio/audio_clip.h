#pragma once
// A sound clip: mono float samples at a sample rate.
#include <string>
#include <vector>

namespace audio {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;  // mono, [-1, 1]
  // How far each one-shot of it may stray, picked afresh by the mixer for every play, so a clip
  // heard many times a second does not drone: 0.06 plays it anywhere from 6 % lower to 6 %
  // higher (and as much shorter or longer), 0.2 anywhere from 20 % softer to 20 % louder.
  float pitchVariation = 0.0f;
  float volumeVariation = 0.0f;

  float DurationSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace audio
