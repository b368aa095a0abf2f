#pragma once
// An audio source: plays one-shots through the engine's mixer; muting it silences only it.
#include <memory>

#include "audio/audio_clip.h"
#include "audio/mixer.h"
#include "engine/component.h"

namespace engine {

using AudioClipPtr = std::shared_ptr<const audio::AudioClip>;

class AudioSource : public Component {
 public:
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // Overlaps whatever this source already plays.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  int PlayedCount() const { return played_; }

 protected:
  void OnCreated() override;
  void OnDestroying() override;

 private:
  audio::SourceId id_ = 0;
  bool mute_ = false;
  float volume_ = 1.0f;
  int played_ = 0;
};

}  // namespace engine
