#pragma once
// A sound clip: mono float samples at a sample rate.
#include <string>
#include <vector>

namespace audio {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;  // mono, [-1, 1]

  float DurationSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace audio
