/*
 * Opens an SDL audio device whose callback mixes straight into SDL's buffer. If the subsystem or
 * the device fails, device_ stays 0, and that value alone switches DrainSilently to the silent
 * drain.
 */
#include "host/sdl/sdl_audio_output.h"

#include <SDL.h>


#include "engine/log.h"

namespace host {
namespace {

// About 10 ms at 48 kHz: short enough that a one-shot starts with its frame.
constexpr Uint16 kDeviceBufferFrames = 512;

}  // namespace

SdlAudioOutput::SdlAudioOutput(audio::Mixer& mixer, bool openDevice) : mixer_(mixer), silent_(mixer) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info(std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
    return;
  }
  // Kept apart from device_, because the device can still fail to open and the destructor must
  // then quit the subsystem all the same.
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = mixer_.SampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(mixer_.Channels());
  wanted.samples = kDeviceBufferFrames;
  wanted.callback = &SdlAudioOutput::Pull;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes, so the mixer's format holds.
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    engine::Log::Info(std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
    return;
  }
  // SDL opens a device paused; without this call Pull would not run.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing the device first ends the callbacks, which use this object and its mixer.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::DriverName() const {
  const char* driver = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver != nullptr ? driver : "none";
}

void SdlAudioOutput::Pull(void* self, std::uint8_t* stream, int bytes) {
  auto& output = *static_cast<SdlAudioOutput*>(self);
  // SDL counts bytes, the mixer frames: with two channels a frame is 8 bytes, so 4096 bytes ask
  // for 512 frames.
  const int frameBytes = static_cast<int>(sizeof(float)) * output.mixer_.Channels();
  output.mixer_.Mix(reinterpret_cast<float*>(stream), frameBytes > 0 ? bytes / frameBytes : 0);
}

void SdlAudioOutput::DrainSilently(double seconds) {
  if (device_ == 0) silent_.Advance(seconds);
}

}  // namespace host
