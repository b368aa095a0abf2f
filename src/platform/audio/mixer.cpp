#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "audio/audio_log.h"

namespace audio {
namespace {

constexpr int kDefaultSampleRate = 48000;
constexpr int kDefaultChannels = 2;
// Enough for a burst of ball drops on top of a chime; when nothing mixes (no audio device) this
// also bounds the voices that wait.
constexpr std::size_t kMaxVoices = 64;
// Below the knee the sum passes unchanged; above it, it bends smoothly towards 1.
constexpr float kSoftClipKnee = 0.8f;
constexpr std::uint32_t kDefaultVariationSeed = 0x0D1CEu;
// A clip may ask for at most this much: beyond it a drop would sound like another clip.
constexpr float kMaxPitchVariation = 0.5f;
constexpr float kMaxVolumeVariation = 1.0f;

void WarnMixer(const std::string& message) { LogChannel().Warning("Mixer: " + message); }

// NaN reads as 0; values outside [0, max] are clamped, with a warning.
float CheckedVolume(float volume, float max, const char* what) {
  if (!(volume >= 0.0f && volume <= max)) {
    const float usable = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, max);
    WarnMixer(std::string(what) + " " + std::to_string(volume) + " is out of range; using " + std::to_string(usable));
    return usable;
  }
  return volume;
}

float SoftClip(float sample) {
  if (!std::isfinite(sample)) return 0.0f;
  const float magnitude = std::fabs(sample);
  if (magnitude <= kSoftClipKnee) return sample;
  const float headroom = 1.0f - kSoftClipKnee;
  const float bent = kSoftClipKnee + headroom * std::tanh((magnitude - kSoftClipKnee) / headroom);
  return std::copysign(std::min(bent, 1.0f), sample);
}

// The clip's value at a fractional frame; 0 past its end.
float SampleAt(const std::vector<float>& samples, double position) {
  const auto index = static_cast<std::size_t>(position);
  if (index >= samples.size()) return 0.0f;
  const float frac = static_cast<float>(position - static_cast<double>(index));
  const float here = samples[index];
  if (frac == 0.0f) return here;
  const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
  return here + (next - here) * frac;
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels), variation_(kDefaultVariationSeed, kDefaultVariationSeed) {
  if (sampleRate_ <= 0) {
    WarnMixer("sample rate " + std::to_string(sampleRate) + " is not usable; using " + std::to_string(kDefaultSampleRate));
    sampleRate_ = kDefaultSampleRate;
  }
  if (channels_ <= 0) {
    WarnMixer("channel count " + std::to_string(channels) + " is not usable; using " + std::to_string(kDefaultChannels));
    channels_ = kDefaultChannels;
  }
  voices_.reserve(kMaxVoices);
  mixing_.reserve(kMaxVoices * 2);
}

const Mixer::Source* Mixer::FindSource(const std::vector<Source>& sources, SourceId id) {
  auto it = std::find_if(sources.begin(), sources.end(), [id](const Source& s) { return s.id == id; });
  return it == sources.end() ? nullptr : &*it;
}

Mixer::Source* Mixer::FindSource(SourceId id) { return const_cast<Source*>(FindSource(sources_, id)); }

SourceId Mixer::CreateSource() {
  std::lock_guard lock(mutex_);
  const SourceId id = nextSource_++;
  sources_.push_back({id});
  return id;
}

void Mixer::DestroySource(SourceId source) {
  std::lock_guard lock(mutex_);
  std::erase_if(sources_, [source](const Source& s) { return s.id == source; });
  // Voices already with the mixing thread find their source gone at the next Mix.
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void Mixer::SetSourceMuted(SourceId source, bool muted) {
  std::lock_guard lock(mutex_);
  if (Source* found = FindSource(source)) found->muted = muted;
}

bool Mixer::SourceMuted(SourceId source) const {
  std::lock_guard lock(mutex_);
  const Source* found = FindSource(sources_, source);
  return found != nullptr && found->muted;
}

void Mixer::SetSourceVolume(SourceId source, float volume) {
  const float usable = CheckedVolume(volume, 1.0f, "source volume");
  std::lock_guard lock(mutex_);
  if (Source* found = FindSource(source)) found->volume = usable;
}

void Mixer::PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) {
    WarnMixer("one-shot on source " + std::to_string(source) + " has no playable clip; nothing played");
    return;
  }
  // A one-shot may be louder than its source's volume, but not without bound.
  constexpr float kMaxVolumeScale = 4.0f;
  float volume = CheckedVolume(volumeScale, kMaxVolumeScale, "one-shot volume");
  double step = static_cast<double>(clip->sampleRate) / static_cast<double>(sampleRate_);
  // NaN or out of range: no variation, or the most there may be.
  const float pitchVariation = std::isnan(clip->pitchVariation) ? 0.0f : std::clamp(clip->pitchVariation, 0.0f, kMaxPitchVariation);
  const float volumeVariation =
      std::isnan(clip->volumeVariation) ? 0.0f : std::clamp(clip->volumeVariation, 0.0f, kMaxVolumeVariation);
  std::lock_guard lock(mutex_);
  if (FindSource(source) == nullptr) {
    WarnMixer("one-shot on unknown source " + std::to_string(source) + "; nothing played");
    return;
  }
  if (pitchVariation > 0.0f) step *= 1.0 + static_cast<double>(pitchVariation * variation_.Next());
  if (volumeVariation > 0.0f) volume *= 1.0f + volumeVariation * variation_.Next();
  // Nobody has mixed for a while (no audio device): the oldest waiting voice makes room.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({source, std::move(clip), volume, 0.0, step, 0});
}

void Mixer::SeedVariation(std::uint32_t seed) {
  std::lock_guard lock(mutex_);
  variation_ = Xorshift(seed, kDefaultVariationSeed);
}

void Mixer::SetListenerVolume(float volume) {
  const float usable = CheckedVolume(volume, 1.0f, "listener volume");
  std::lock_guard lock(mutex_);
  listenerVolume_ = usable;
}

float Mixer::ListenerVolume() const {
  std::lock_guard lock(mutex_);
  return listenerVolume_;
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size() + mixingCount_);
}

void Mixer::TakeNewVoices() {
  std::move(voices_.begin(), voices_.end(), std::back_inserter(mixing_));
  voices_.clear();
  if (mixing_.size() > kMaxVoices) mixing_.erase(mixing_.begin(), mixing_.end() - kMaxVoices);
  mixingCount_ = mixing_.size();
}

template <class EachVoice>
float Mixer::MixVoices(EachVoice&& eachVoice) {
  float listenerVolume = 0.0f;
  {
    std::lock_guard lock(mutex_);
    TakeNewVoices();
    sourceSnapshot_ = sources_;  // reuses its capacity: no allocation once warmed up
    listenerVolume = listenerVolume_;
  }
  for (Voice& voice : mixing_) {
    const Source* source = FindSource(sourceSnapshot_, voice.source);
    if (source == nullptr) {
      voice.position = static_cast<double>(voice.clip->samples.size());  // its source is gone
      continue;
    }
    eachVoice(voice, source->muted ? 0.0f : source->volume * voice.volumeScale);
  }
  std::erase_if(mixing_, [](const Voice& v) { return v.position >= static_cast<double>(v.clip->samples.size()); });
  std::lock_guard lock(mutex_);
  mixingCount_ = mixing_.size();
  return listenerVolume;
}

void Mixer::Mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard mixLock(mixMutex_);
  std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
  const float listenerVolume =
      MixVoices([&](Voice& voice, float gain) { AddVoice(voice, gain, out, frames); });
  FinishOutput(out, frames, listenerVolume);
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard mixLock(mixMutex_);
  // Positions grow with the frame count, so a voice that Mix would stop within these frames ends
  // up past its end here too, and is dropped at the same call.
  MixVoices([&](Voice& voice, float /*gain*/) { MoveOn(voice, frames); });
}

void Mixer::AddVoice(Voice& voice, float gain, float* out, int frames) const {
  const std::vector<float>& samples = voice.clip->samples;
  if (gain == 0.0f) {  // silent, but it keeps its place in time, as a muted speaker would
    MoveOn(voice, frames);
    return;
  }
  const double end = static_cast<double>(samples.size());
  for (int frame = 0; frame < frames && voice.position < end; ++frame) {
    const float value = SampleAt(samples, voice.position) * gain;
    float* slot = out + static_cast<std::size_t>(frame) * channels_;
    for (int channel = 0; channel < channels_; ++channel) slot[channel] += value;
    MoveOn(voice, 1);
  }
}

// Each position is worked out from the frame count, not summed step by step, so rounding does not
// pile up over a long clip.
void Mixer::MoveOn(Voice& voice, std::int64_t frames) {
  voice.played += frames;
  voice.position = static_cast<double>(voice.played) * voice.step;
}

void Mixer::FinishOutput(float* out, int frames, float listenerVolume) const {
  const std::size_t count = static_cast<std::size_t>(frames) * channels_;
  if (listenerVolume == 0.0f) {
    std::fill(out, out + count, 0.0f);  // exact silence, not -0.0 or rounding left-overs
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = SoftClip(out[i] * listenerVolume);
}

}  // namespace audio
