#pragma once
// The browser host: a WebGL2 canvas in the page, filling the host contract (see host/host.h). The
// page's touches and left clicks become presses, its keys keys; the page hidden is the game in the
// background (the saves are written), shown again the game back. The browser calls one frame
// per animation frame, which runs the steps of the real time since the last; the renderer draws
// the scene after them, between the last two steps' states; the mixer plays through Web Audio,
// the haptic presets on the vibration call, and the data folder is kept in the browser's
// storage (host/web/web_saves.h).
//
// The canvas takes the largest portrait shape (9:21 .. 9:16) that fits the page's stage (the
// page keeps the stage inside the screen's safe area), centred, in the colour the shaft fades to
// around it; its drawable is its CSS size times the screen's pixel ratio, so it stays sharp on
// high-density screens, but at most maxDrawingPixels (DrawingRatio), and follows resizing,
// rotation and a change of density alone (a window moved to another screen, a zoom). The host
// knows nothing of the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "gfx/frame_stats.h"
#include "gfx/scene/scene_frame_builder.h"
#include "host/host.h"
#include "host/press_mapping.h"
#include "host/web/web_saves.h"

namespace gfx {
class Renderer;
}

namespace host {

class WebAudioOutput;
class WebHaptics;

struct WebHostSettings {
  std::string canvas = "#canvas";  // CSS selector of the page's canvas
  std::string stage = "#stage";    // the element the canvas fits into
  std::filesystem::path fontPath;  // the font in the virtual file system
  int msaaSamples = 4;
  // What a mid-range phone's GPU fills 60 times a second with the renderer's 4x multisampling:
  // about 1.6 million pixels (a 1080 x 1480 picture), 0.4 G samples a second before overdraw,
  // about a third of what such a GPU (Mali-G57 / Adreno 610 class) can fill, which leaves
  // room for the shaft's layers. A 390 x 844 phone at 3x draws at 2.2x instead.
  int maxDrawingPixels = 1600000;
  gfx::SceneFrameSettings frame;
};

// Drawable pixels per CSS pixel for a canvas of this CSS size on a screen of this pixel ratio:
// the ratio, lowered so the picture holds at most maxPixels, never below 1.
double DrawingRatio(PixelSize cssSize, double devicePixelRatio, int maxPixels);

class WebHost : public Host {
 public:
  // Empty, with the reason in error, when the page has no WebGL2 or the renderer does not start.
  // Sound and haptics are optional and never fail creation.
  static std::unique_ptr<WebHost> Create(engine::Engine& engine, WebHostSettings settings, HostHooks hooks,
                                         std::string& error);
  ~WebHost() override;

  // Hands the frames to the browser: one RunFrame per animation frame from now on. The host
  // must live as long as the page.
  void StartFrameLoop();

  const gfx::FrameStats& LastFrameStats() const;
  PixelSize Drawable() const { return drawable_; }
  // The canvas's size in the page (CSS pixels).
  PixelSize CssSize() const { return cssSize_; }
  // Drawable pixels per CSS pixel now.
  double PixelRatio() const { return pixelRatio_; }
  bool AudioPlaying() const;
  // The colour last given to the page around the canvas, as 0xRRGGBB; kNoPageColour before the
  // first frame.
  static constexpr std::uint32_t kNoPageColour = 0xFFFFFFFF;
  std::uint32_t PageColour() const { return pageColour_; }

 protected:
  void PumpEvents() override;
  void WaitWhilePaused() override;
  double FrameSeconds() override;
  void KeepPose() override { frames_.KeepPose(GameEngine()); }
  void Render(double alpha) override;
  void AdvanceSound(double seconds) override;

 private:
  // What the page's callbacks saw, applied at the start of the next frame.
  struct PageEvent {
    enum class Kind { Press, Key, Shown, Resized, ContextLost, ContextRestored };
    Kind kind;
    glm::vec2 point{0.0f};  // a press, in CSS pixels from the canvas's top-left corner
    std::string key;
  };

  WebHost(engine::Engine& engine, WebHostSettings settings, HostHooks hooks);
  bool Start(std::string& error);
  bool StartRenderer(std::string& error);
  void ListenToPage();
  void Queue(PageEvent::Kind kind);
  // The page is hidden or left: the game pauses and its saves are written.
  void ToBackground();
  void Apply(const PageEvent& event);
  void FitCanvas();
  void ColourPage(const gfx::FrameDesc& frame);
  bool Frame();

  WebHostSettings settings_;
  std::intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<WebAudioOutput> audio_;
  std::unique_ptr<WebHaptics> haptics_;
  WebSaves saves_;
  gfx::SceneFrameBuilder frames_;
  std::vector<PageEvent> events_;
  PixelSize cssSize_;
  PixelSize drawable_;
  double pixelRatio_ = 1.0;
  double devicePixelRatio_ = 0.0;  // the screen's, at the last fit
  std::uint32_t pageColour_ = kNoPageColour;
  double lastFrameMs_ = 0.0;  // the page's clock at the last frame
  bool contextLost_ = false;

  friend struct WebHostCallbacks;
};

}  // namespace host
