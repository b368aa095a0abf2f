/*
 * Picks the clip and volume for a sound type and hands both to the private overload, which plays
 * them on the shared source.
 */
#include "gameplay/sound_manager.h"

#include "engine/log.h"

void SoundManager::PlaySoundClip(SoundType type) {
  switch (type) {
    case SoundType::RopeCurSound: PlaySoundClip(ropeCutSound, ropeCutSoundVolume); return;
    case SoundType::BallDropSound: PlaySoundClip(ballDropSound, ballDropSoundVolume); return;
    case SoundType::BallSellSound: PlaySoundClip(ballSellSound, ballSellSoundVolume); return;
  }
  engine::Log::Info("No Sound Played");
}

void SoundManager::PlaySoundClip(const engine::AudioClipPtr& clip, float volume) {
  // Without an audio source the request is dropped silently.
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip, volume);
}
