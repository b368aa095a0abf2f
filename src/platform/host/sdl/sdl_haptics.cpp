/*
 * Takes the first SDL haptic device that accepts rumble and holds it, with the haptic subsystem,
 * for the object's lifetime. Without one, Open answers null and nothing stays open.
 */
#include "host/sdl/sdl_haptics.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace host {
namespace {

std::unique_ptr<SdlHaptics> NoDevice(const std::string& why) {
  engine::Log::Info("no haptic device (" + why + "): haptic presets are counted only");
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return NoDevice(SDL_GetError());
  for (int index = 0; index < SDL_NumHaptics(); ++index) {
    SDL_Haptic* device = SDL_HapticOpen(index);
    if (device == nullptr) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      engine::Log::Info(std::string("haptics on ") + SDL_HapticName(index));
      return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
    }
    SDL_HapticClose(device);
  }
  // No object exists on this path to quit the subsystem in its destructor, so it is quit here.
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return NoDevice("none can rumble");
}

SdlHaptics::~SdlHaptics() {
  // The order matters: the device must be stopped and closed before the subsystem that owns it
  // quits.
  SDL_HapticRumbleStop(device_);
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

const haptics::MotorProfile& SdlHaptics::Profile() const { return haptics::kRumbleMotor; }

void SdlHaptics::Play(const haptics::Pulse& pulse) { SDL_HapticRumblePlay(device_, pulse.strength, pulse.milliseconds); }

}  // namespace host
