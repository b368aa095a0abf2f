#pragma once
// The desktop host: an SDL2 window with a GL ES 3 context, the frame loop around Engine::Tick,
// the renderer drawing the scene at the frame's render point, presses (fingers and the left
// mouse button) into the engine's touch queue, key presses to the program, the mixer on SDL's
// audio device and the haptic presets on SDL's rumble. It knows nothing of the game.
//
// Loop: one Tick per frame with the real time since the last frame (the engine caps it) or a
// fixed step; paused while the window is minimised; the preference store flushes when the app
// goes to the background and when it quits. While the ad network shows its full-screen house ad,
// a press closes the ad instead of reaching the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "gfx/frame_stats.h"
#include "gfx/image_rgba.h"
#include "gfx/scene/scene_frame_builder.h"
#include "host/sdl/press_mapping.h"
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
  std::optional<float> fixedStep;  // every frame ticks this many seconds instead of real time
  bool audio = true;  // false: no device; the mixer is drained silently
  bool haptics = true;
  int msaaSamples = 4;
  gfx::SceneFrameSettings frame;
  // A key went down (not a repeat), named as SDL names keys: "Space", "S", "Escape".
  std::function<void(std::string_view key)> onKey;
  // Around every Tick, with the number of the frame (from 0).
  std::function<void(std::uint64_t frame)> beforeTick;
  std::function<void(std::uint64_t frame)> afterFrame;
  // Asked at the render point; false skips the GL work of that frame (the scene is still
  // collected, so trails keep their history). Empty: every frame is drawn.
  std::function<bool(std::uint64_t frame)> shouldDraw;
};

class SdlHost {
 public:
  // Empty, with the reason in error, when no window or GL ES 3 context can be made or the
  // renderer does not start. Sound and haptics are optional and never fail creation.
  static std::unique_ptr<SdlHost> Create(engine::Engine& engine, SdlHostSettings settings, std::string& error);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Runs frames until the window closes, RequestQuit, or maxFrames frames (0: no limit).
  // Answers the number of frames run.
  std::uint64_t Run(std::uint64_t maxFrames = 0);
  // One frame: events, then (unless paused) Tick, drawing and presenting. False once quitting.
  bool RunFrame();
  void RequestQuit() { quitting_ = true; }
  // A press at a screen point (pixels, origin bottom-left), as a finger or a click makes one:
  // into the engine's touch queue, or onto the house ad (closing it) while one shows.
  void PressAt(glm::vec2 screenPoint);
  bool Paused() const { return paused_; }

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
  std::uint64_t FrameCount() const { return frame_; }

 private:
  SdlHost(engine::Engine& engine, SdlHostSettings settings);
  bool Start(std::string& error);
  void Render();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void Resized();
  void GoToBackground();
  double FrameDelta();

  engine::Engine& engine_;
  SdlHostSettings settings_;
  std::unique_ptr<SdlGlContext> context_;
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::unique_ptr<SdlHaptics> haptics_;
  gfx::SceneFrameBuilder frames_;
  const gfx::FrameDesc* lastFrame_ = nullptr;
  std::uint64_t frame_ = 0;
  std::uint64_t lastCounter_ = 0;  // SDL performance counter at the last frame
  bool drewThisFrame_ = false;
  bool paused_ = false;
  bool quitting_ = false;
};

}  // namespace host
