#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio/audio_log.h"
#include "audio/xorshift.h"

namespace audio {
namespace {

constexpr int kDefaultSampleRate = 48000;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Tone {
  double frequency;       // Hz at the start
  double endFrequency;    // Hz it glides to (the same for a steady tone)
  double glideSeconds;    // time constant of the glide
  double amplitude;
  double attackSeconds;   // linear rise, so the start does not click
  double decaySeconds;    // time constant of the exponential fall
  double startSeconds = 0.0;  // where in the clip it begins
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
    const auto first = static_cast<std::size_t>(std::lround(tone.startSeconds * rate_));
    for (std::size_t i = first; i < samples_.size(); ++i) {
      const double t = Seconds(i) - tone.startSeconds;
      const double glide = std::exp(-t / tone.glideSeconds);
      const double frequency = tone.endFrequency + (tone.frequency - tone.endFrequency) * glide;
      samples_[i] += static_cast<float>(tone.amplitude * Envelope(t, tone.attackSeconds, tone.decaySeconds) * std::sin(phase));
      phase = std::fmod(phase + kTwoPi * frequency / rate_, kTwoPi);
    }
  }

  // Noise through a filter: high-pass (one pole) keeps the crack bright; low-pass (two poles, so
  // no hiss rides on a long tail) gives the body.
  void AddFilteredNoise(Xorshift& noise, double cutoffHz, bool highPass, double amplitude, double attack, double decay) {
    const float alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / rate_));
    float lowPassed = 0.0f, lowPassedTwice = 0.0f;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const float white = noise.Next();
      lowPassed += alpha * (white - lowPassed);
      lowPassedTwice += alpha * (lowPassed - lowPassedTwice);
      const float filtered = highPass ? white - lowPassed : lowPassedTwice;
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
    LogChannel().Warning("Synth: sample rate " + std::to_string(sampleRate) + " is not usable; using " +
                                         std::to_string(kDefaultSampleRate));
    sampleRate_ = kDefaultSampleRate;
  }
}

AudioClip Synth::RopeSnap() const {
  ClipBuilder clip(sampleRate_, 0.60);
  Xorshift noise(seed_, /*zeroSeedFallback=*/1u);
  clip.AddFilteredNoise(noise, 2000.0, /*highPass=*/true, 0.7, 0.0005, 0.012);   // the crack
  clip.AddFilteredNoise(noise, 900.0, /*highPass=*/false, 1.2, 0.001, 0.05);     // fibres giving way
  clip.AddFilteredNoise(noise, 180.0, /*highPass=*/false, 4.0, 0.004, 0.2);      // the rumble it leaves
  clip.AddTone({120.0, 40.0, 0.07, 1.0, 0.003, 0.18});                           // the heavy thump
  clip.AddTone({420.0, 150.0, 0.05, 0.3, 0.002, 0.09});                          // the rope's twang as it whips
  return clip.Finish("rope_snap", 0.92f, 0.08);
}

AudioClip Synth::BallDrop() const {
  ClipBuilder clip(sampleRate_, 0.12);
  // A soft wooden "tock": a low-mid tone that falls in pitch as it dies, with a little body under
  // it and nothing bright, so many a second stay pleasant.
  clip.AddTone({620.0, 360.0, 0.012, 1.0, 0.003, 0.028});
  clip.AddTone({1240.0, 720.0, 0.012, 0.18, 0.003, 0.012});
  clip.AddTone({210.0, 170.0, 0.02, 0.35, 0.004, 0.035});
  return clip.Finish("ball_drop", 0.35f, 0.03);
}

AudioClip Synth::SaleChime() const {
  // A rising major arpeggio of bells (C6 E6 G6 C7), the last one ringing on: a reward, not an alarm.
  constexpr double kNotes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  constexpr double kNoteGap = 0.075;
  ClipBuilder clip(sampleRate_, 1.3);
  for (std::size_t n = 0; n < std::size(kNotes); ++n) {
    const bool last = n + 1 == std::size(kNotes);
    const double start = kNoteGap * static_cast<double>(n);
    const double ring = last ? 0.45 : 0.16;
    clip.AddTone({kNotes[n], kNotes[n], 1.0, 1.0, 0.003, ring, start});
    clip.AddTone({kNotes[n] * 2.0, kNotes[n] * 2.0, 1.0, 0.25, 0.002, ring * 0.4, start});  // brightness
    clip.AddTone({kNotes[n] * 3.0, kNotes[n] * 3.0, 1.0, 0.08, 0.002, ring * 0.2, start});
  }
  return clip.Finish("sale_chime", 0.7f, 0.1);
}

}  // namespace audio
