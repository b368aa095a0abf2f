#pragma once
// The desktop host: an SDL2 window with a GL ES 3 context, filling the host contract (see
// host/host.h): SDL's events as presses (fingers and the left mouse button), keys, going to the
// background and quitting; real time since the last frame (or the frame times of a caller's
// clock); the renderer drawing the scene after the frame's steps, between the last two steps'
// states; the mixer on SDL's audio device and the haptic presets on SDL's rumble. It knows
// nothing of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "gfx/frame_stats.h"
#include "gfx/image_rgba.h"
#include "gfx/scene/scene_frame_builder.h"
#include "host/host.h"
#include "host/press_mapping.h"
#include "host/sdl/sdl_gl_context.h"

union SDL_Event;

namespace gfx {
class Renderer;
}

namespace host {

class SdlAudioOutput;
class SdlHaptics;

struct SdlHostSettings {
  GlContextSettings window{.visible = true};
  bool offscreen = false;  // SDL's offscreen video driver: no display needed (screenshots, tests)
  bool keepPortrait = true;  // a resized window snaps back to 9:21 .. 9:16
  // The seconds of every frame, instead of real time: a fixed step per frame (screenshots) or a
  // clock a test drives. Empty: real time.
  std::function<double()> frameSeconds;
  // Draws each frame in the state of its last step as it is, not between the last two: where
  // every frame is one step (screenshots) the picture is the moment it was taken at.
  bool drawLatest = false;
  bool audio = true;  // false: no device; the mixer is drained silently
  bool haptics = true;
  // A person plays: the progress is kept every few seconds and the time away measured
  // (Host::MeasureTimeAway); off for scripted and fixed-step runs.
  bool livePlay = false;
  int msaaSamples = 4;
  gfx::SceneFrameSettings frame;
  // Asked when a frame is drawn; false skips the GL work of that frame (the scene is still
  // collected, so trails keep their history). Empty: every frame is drawn.
  std::function<bool(std::uint64_t frame)> shouldDraw;
};

class SdlHost : public Host {
 public:
  // Empty, with the reason in error, when no window or GL ES 3 context can be made or the
  // renderer does not start. Sound and haptics are optional and never fail creation.
  static std::unique_ptr<SdlHost> Create(engine::Engine& engine, SdlHostSettings settings, HostHooks hooks,
                                         std::string& error);
  ~SdlHost() override;

  // The last drawn frame, rows top to bottom.
  gfx::ImageRgba Screenshot() const;
  const gfx::FrameStats& LastFrameStats() const;
  const gfx::FrameDesc* LastFrame() const { return lastFrame_; }
  PixelSize Drawable() const;
  PixelSize WindowSize() const;
  bool AudioPlaying() const;
  std::string AudioDriver() const;
  std::string VideoDriver() const { return context_->VideoDriver(); }
  SdlGlContext& Context() { return *context_; }

 protected:
  void PumpEvents() override;
  void WaitWhilePaused() override;
  double FrameSeconds() override;
  void KeepPose() override { frames_.KeepPose(GameEngine()); }
  void Render(double alpha) override;
  void Present() override;
  void AdvanceSound(double seconds) override;

 private:
  SdlHost(engine::Engine& engine, SdlHostSettings settings, HostHooks hooks);
  bool Start(std::string& error);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void Resized();

  SdlHostSettings settings_;
  std::unique_ptr<SdlGlContext> context_;
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::unique_ptr<SdlHaptics> haptics_;
  gfx::SceneFrameBuilder frames_;
  const gfx::FrameDesc* lastFrame_ = nullptr;
  std::uint64_t lastCounter_ = 0;  // SDL performance counter at the last frame
  bool drewThisFrame_ = false;
};

}  // namespace host
