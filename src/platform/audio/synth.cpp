#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/audio_log.h"

namespace audio {
namespace {

constexpr int kDefaultSampleRate = 48000;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// White noise in [-1, 1) from a 32-bit xorshift: the same on every platform and library, which
// the standard distributions do not promise.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;  // 24 bits to [-1, 1)
  }

 private:
  std::uint32_t state_;
};

struct Tone {
  double frequency;       // Hz at the start
  double endFrequency;    // Hz it glides to (the same for a steady tone)
  double glideSeconds;    // time constant of the glide
  double amplitude;
  double attackSeconds;   // linear rise, so the start does not click
  double decaySeconds;    // time constant of the exponential fall
};

class ClipBuilder {
 public:
  ClipBuilder(int sampleRate, double seconds)
      : rate_(sampleRate), samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

  double Seconds(std::size_t frame) const { return static_cast<double>(frame) / rate_; }

  static double Envelope(double t, double attack, double decay) {
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-t / decay);
  }

  void AddTone(const Tone& tone) {
    double phase = 0.0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const double t = Seconds(i);
      const double glide = std::exp(-t / tone.glideSeconds);
      const double frequency = tone.endFrequency + (tone.frequency - tone.endFrequency) * glide;
      samples_[i] += static_cast<float>(tone.amplitude * Envelope(t, tone.attackSeconds, tone.decaySeconds) * std::sin(phase));
      phase = std::fmod(phase + kTwoPi * frequency / rate_, kTwoPi);
    }
  }

  // Noise through a one-pole filter: high-pass keeps the crack bright, low-pass gives the body.
  void AddFilteredNoise(Noise& noise, double cutoffHz, bool highPass, double amplitude, double attack, double decay) {
    const float alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / rate_));
    float lowPassed = 0.0f;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const float white = noise.Next();
      lowPassed += alpha * (white - lowPassed);
      const float filtered = highPass ? white - lowPassed : lowPassed;
      samples_[i] += static_cast<float>(amplitude * Envelope(Seconds(i), attack, decay)) * filtered;
    }
  }

  // Scales to the given peak and fades the tail to 0, so the clip neither clips nor ends on a click.
  AudioClip Finish(std::string name, float peak, double fadeSeconds) {
    const auto fadeFrames = std::min(samples_.size(), static_cast<std::size_t>(std::lround(fadeSeconds * rate_)));
    for (std::size_t k = 0; k < fadeFrames; ++k) {
      samples_[samples_.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fadeFrames);
    }
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 1e-9f) {
      for (float& s : samples_) s *= peak / loudest;
    }
    return AudioClip{std::move(name), rate_, std::move(samples_)};
  }

 private:
  int rate_;
  std::vector<float> samples_;
};

}  // namespace

Synth::Synth(int sampleRate, std::uint32_t seed) : sampleRate_(sampleRate), seed_(seed) {
  if (sampleRate_ <= 0) {
    LogMessage(LogSeverity::Warning, "Synth: sample rate " + std::to_string(sampleRate) + " is not usable; using " +
                                         std::to_string(kDefaultSampleRate));
    sampleRate_ = kDefaultSampleRate;
  }
}

AudioClip Synth::RopeSnap() const {
  ClipBuilder clip(sampleRate_, 0.30);
  Noise noise(seed_);
  clip.AddFilteredNoise(noise, 1500.0, /*highPass=*/true, 1.0, 0.0005, 0.018);   // the crack
  clip.AddFilteredNoise(noise, 900.0, /*highPass=*/false, 1.2, 0.001, 0.045);    // fibres giving way
  clip.AddTone({95.0, 45.0, 0.04, 0.8, 0.002, 0.07});                            // the low thump
  return clip.Finish("rope_snap", 0.9f, 0.02);
}

AudioClip Synth::BallTick() const {
  ClipBuilder clip(sampleRate_, 0.08);
  clip.AddTone({1300.0, 1150.0, 0.01, 1.0, 0.0015, 0.012});  // a pluck that sags a little in pitch
  clip.AddTone({2600.0, 2300.0, 0.01, 0.3, 0.0015, 0.006});
  return clip.Finish("ball_tick", 0.35f, 0.01);
}

AudioClip Synth::SaleChime() const {
  constexpr double kFundamental = 880.0;  // A5: bright without being shrill
  ClipBuilder clip(sampleRate_, 1.4);
  // Bell partial ratios (a struck bar's 1 : 2.76 : 5.40), each higher one shorter-lived.
  clip.AddTone({kFundamental, kFundamental, 1.0, 1.0, 0.004, 0.55});
  clip.AddTone({kFundamental * 2.76, kFundamental * 2.76, 1.0, 0.45, 0.004, 0.25});
  clip.AddTone({kFundamental * 5.40, kFundamental * 5.40, 1.0, 0.2, 0.004, 0.10});
  return clip.Finish("sale_chime", 0.7f, 0.06);
}

}  // namespace audio
