#pragma once
// Our software mixer: sums overlapping one-shots into a float output stream. Sources are
// identified by an id so each can be muted on its own; the listener volume scales the sum.
// Voices are added on the main thread and mixed on the audio device's thread. A clip's pitch
// and volume variation is drawn from the mixer's own seeded generator, one draw per one-shot,
// so the same plays in the same order always sound the same.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/xorshift.h"

namespace audio {

using SourceId = std::uint32_t;

class Mixer {
 public:
  explicit Mixer(int sampleRate = 48000, int channels = 2);

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }

  SourceId CreateSource();
  void DestroySource(SourceId source);  // stops its voices
  void SetSourceMuted(SourceId source, bool muted);
  bool SourceMuted(SourceId source) const;
  void SetSourceVolume(SourceId source, float volume);

  // Starts a one-shot of clip on source at volumeScale (varied as the clip says); overlaps
  // whatever already plays.
  void PlayOneShot(SourceId source, std::shared_ptr<const AudioClip> clip, float volumeScale);
  // Restarts the variation's generator.
  void SeedVariation(std::uint32_t seed);

  void SetListenerVolume(float volume);  // global: 0 silences everything
  float ListenerVolume() const;

  // Fills frames x channels interleaved samples in [-1, 1]; finished voices are dropped.
  void Mix(float* out, int frames);
  // Moves every voice on by frames and drops the finished ones exactly as Mix would, without
  // making the samples: for a device that nobody hears (a headless run).
  void Advance(int frames);

  int ActiveVoices() const;

 private:
  struct Source {
    SourceId id = 0;
    bool muted = false;
    float volume = 1.0f;
  };
  struct Voice {
    SourceId source = 0;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    double position = 0.0;    // in clip samples: played x step
    double step = 1.0;        // clip rate / output rate; muted voices advance too
    std::int64_t played = 0;  // output frames since it started
  };

  static const Source* FindSource(const std::vector<Source>& sources, SourceId id);
  Source* FindSource(SourceId id);
  void TakeNewVoices();  // the mixing thread's hand-over, under mutex_
  // The hand-over, then every voice with its gain (or moved to its end, its source gone), then
  // the finished voices dropped; returns the listener volume. Under mixMutex_.
  template <class EachVoice>
  float MixVoices(EachVoice&& eachVoice);
  void AddVoice(Voice& voice, float gain, float* out, int frames) const;
  static void MoveOn(Voice& voice, std::int64_t frames);
  void FinishOutput(float* out, int frames, float listenerVolume) const;

  mutable std::mutex mutex_;  // guards the members from here to mixMutex_
  int sampleRate_;
  int channels_;
  float listenerVolume_ = 1.0f;
  SourceId nextSource_ = 1;
  Xorshift variation_;
  std::vector<Source> sources_;
  std::vector<Voice> voices_;    // started since the last Mix
  std::size_t mixingCount_ = 0;  // size of mixing_ as of the last hand-over

  // Owned by the thread that mixes: new voices move here at the start of each Mix, so the main
  // thread's lock is held only for that hand-over, never while samples are summed.
  std::mutex mixMutex_;
  std::vector<Voice> mixing_;
  std::vector<Source> sourceSnapshot_;
};

}  // namespace audio
