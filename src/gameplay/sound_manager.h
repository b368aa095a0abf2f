#pragma once
// Plays the game's three sound effects on one audio source, each at its own volume scale, as
// one-shots that overlap whatever already plays.
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

class SoundManager : public engine::Component {
 public:
  enum class SoundType { RopeCurSound = 0, BallDropSound = 1, BallSellSound = 2 };

  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClipPtr ropeCutSound;
  float ropeCutSoundVolume = 0.5f;
  engine::AudioClipPtr ballDropSound;
  float ballDropSoundVolume = 0.5f;
  engine::AudioClipPtr ballSellSound;
  float ballSellSoundVolume = 0.5f;

  // A value outside the three types plays nothing and logs "No Sound Played".
  void PlaySoundClip(SoundType type);

 private:
  void PlaySoundClip(const engine::AudioClipPtr& clip, float volume);
};
