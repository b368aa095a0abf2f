/*
 * Keeps a source's mute and volume in its own fields and mirrors them to the mixer. Values set
 * before OnCreated has an id are only stored, then sent once the mixer source exists.
 */
#include "engine/audio_source.h"

#include "engine/engine.h"

namespace engine {

void AudioSource::OnCreated() {
  id_ = engine().Mixer().CreateSource();
  engine().Mixer().SetSourceMuted(id_, mute_);
  engine().Mixer().SetSourceVolume(id_, volume_);
}

void AudioSource::OnDestroying() { engine().Mixer().DestroySource(id_); }

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (id_) engine().Mixer().SetSourceMuted(id_, mute);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (id_) engine().Mixer().SetSourceVolume(id_, volume);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  // Dropped requests are not counted; muted ones are.
  if (!clip || !id_) return;
  ++played_;
  engine().Mixer().PlayOneShot(id_, clip, volumeScale);
}

}  // namespace engine
