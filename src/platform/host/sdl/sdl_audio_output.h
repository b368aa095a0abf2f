#pragma once
// Plays the engine's mixer through SDL's audio device: the device's thread pulls samples from
// Mixer::Mix as it needs them. Without a device (no driver, no sound card) the log says so once
// and the host drains the mixer as a silent device would, so sounds still end on time. A host
// that wants no sound (screenshots) asks for no device and gets the silent drain alone.
#include <cstdint>
#include <string>

#include "audio/mixer.h"
#include "audio/silent_drain.h"

namespace host {

class SdlAudioOutput {
 public:
  SdlAudioOutput(audio::Mixer& mixer, bool openDevice);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Playing() const { return device_ != 0; }
  std::string DriverName() const;

  // Without a device: mixes `seconds` of sound into nothing. With one it does nothing.
  void DrainSilently(double seconds);

 private:
  static void Pull(void* self, std::uint8_t* stream, int bytes);

  audio::Mixer& mixer_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0: none
  bool subsystem_ = false;
  audio::SilentDrain silent_;
};

}  // namespace host
