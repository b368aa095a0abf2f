/*
 * Runs the engine in an SDL window. Start builds the context, then the renderer, which needs a
 * current context, then sound and haptics, and the destructor takes them down in a safe order for
 * GL. In a frame, events become presses, keys or background changes, FrameSeconds measures the
 * time, Render builds the scene and may draw it, and Present swaps only what was drawn. Drawable
 * pixels are the engine's screen size, and window units matter only for the mouse and for
 * resizing.
 */
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "gfx/renderer.h"
#include "host/portrait_fit.h"
#include "host/sdl/sdl_audio_output.h"
#include "host/sdl/sdl_haptics.h"

namespace host {
namespace {

// While minimised the loop sleeps in the event wait this long at most between checks.
constexpr int kPausedWaitMilliseconds = 100;

// SDL falls back to drivers that show nothing when there is no display; a window there would play
// unseen until killed. They stay usable when asked for by name (SDL_VIDEODRIVER), as tests do.
bool ShowsOnADisplay(const std::string& driver) {
  // With SDL_VIDEODRIVER unset, a fallback to "dummy" answers false; with it set to "dummy", the
  // same driver answers true.
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && driver == asked;
}

}  // namespace

// The parameter is moved from by the time frames_ is made, so frames_ reads the member. That works
// because the class declares settings_ before frames_.
SdlHost::SdlHost(engine::Engine& engine, SdlHostSettings settings, HostHooks hooks)
    : Host(engine, std::move(hooks)), settings_(std::move(settings)), frames_(settings_.frame) {}

std::unique_ptr<SdlHost> SdlHost::Create(engine::Engine& engine, SdlHostSettings settings, HostHooks hooks,
                                         std::string& error) {
  std::unique_ptr<SdlHost> host(new SdlHost(engine, std::move(settings), std::move(hooks)));
  // Start can fail halfway; the destructor then runs on a host whose context, renderer or audio
  // may be null.
  if (!host->Start(error)) return nullptr;
  if (host->settings_.livePlay) host->MeasureTimeAway();
  return host;
}

bool SdlHost::Start(std::string& error) {
  // The driver choice counts only before SDL video starts, which happens in SdlGlContext::Create.
  if (settings_.offscreen) PreferOffscreenVideo();
  // A window that does not take its first click would swallow the player's first tap.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  context_ = SdlGlContext::Create(settings_.window, error);
  if (!context_) return false;
  if (!settings_.offscreen && !ShowsOnADisplay(context_->VideoDriver())) {
    error = "there is no display to show it on (SDL fell back to its " + context_->VideoDriver() + " driver)";
    context_.reset();
    return false;
  }
  // The default 540 x 960 window can shrink to 135 x 240.
  SDL_SetWindowMinimumSize(context_->Window(), settings_.window.width / 4, settings_.window.height / 4);
  renderer_ = std::make_unique<gfx::Renderer>();
  gfx::RendererSettings rendererSettings;
  rendererSettings.msaaSamples = settings_.msaaSamples;
  if (!renderer_->Init(rendererSettings)) {
    error = "the renderer did not start (see the log)";
    return false;
  }
  engine::Engine& engine = GameEngine();
  audio_ = std::make_unique<SdlAudioOutput>(engine.Mixer(), settings_.audio);
  if (settings_.haptics) haptics_ = SdlHaptics::Open();
  // Without a rumble device this passes null, which leaves the presets without a backend.
  engine.Haptics().SetBackend(haptics_.get());
  Resized();
  engine::Log::Info("window " + std::to_string(Drawable().width) + "x" + std::to_string(Drawable().height) +
                    " on video driver " + VideoDriver() + ", " + renderer_->ContextDescription() + ", audio " +
                    AudioDriver());
  // Read last, so the time spent starting up does not count towards the first frame.
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

SdlHost::~SdlHost() {
  // The engine outlives this host, so it must let go of the backend before haptics_ is destroyed.
  GameEngine().Haptics().SetBackend(nullptr);
  haptics_.reset();
  audio_.reset();
  // The renderer's GL objects can only be released with their context current, hence before
  // context_ goes.
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  context_.reset();
}

void SdlHost::PumpEvents() {
  SDL_Event event;
  while (!StopRequested() && SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlHost::WaitWhilePaused() {
  SDL_Event event;
  // At most one event is handled per call; the others stay queued for the next call or for
  // PumpEvents.
  if (SDL_WaitEventTimeout(&event, kPausedWaitMilliseconds) == 1) HandleEvent(event);
  lastCounter_ = SDL_GetPerformanceCounter();  // the time away is not game time
}

double SdlHost::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // At 10,000,000 counts a second, a difference of 160,000 counts is 0.016 s.
  const double real = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  // lastCounter_ moves on even when the caller's clock supplies the answer.
  return settings_.frameSeconds ? settings_.frameSeconds() : real;
}

void SdlHost::Render(double alpha) {
  const PixelSize size = Drawable();
  // Built before shouldDraw is asked, so LastFrame also points at frames that were collected but
  // not drawn.
  lastFrame_ = &frames_.Build(GameEngine(), size.AsVec(), settings_.drawLatest ? 1.0 : alpha);
  if (settings_.shouldDraw && !settings_.shouldDraw(FrameCount())) return;
  renderer_->Render(*lastFrame_, size.width, size.height);
  drewThisFrame_ = true;
}

void SdlHost::Present() {
  // After a swap the back buffer's content is undefined, so swapping without a new drawing could
  // show garbage.
  if (drewThisFrame_) context_->SwapBuffers();
  drewThisFrame_ = false;
}

void SdlHost::AdvanceSound(double seconds) { audio_->DrainSilently(seconds); }

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: RequestStop(); break;
    case SDL_APP_WILLENTERBACKGROUND: GoToBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: ComeBack(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    // SDL gives finger positions as fractions of the window, so the drawable size is enough. Mouse
    // positions come in window units and need both sizes.
    case SDL_FINGERDOWN: PressAt(PressFromTouch({event.tfinger.x, event.tfinger.y}, Drawable())); break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthetic mouse presses; the finger event has them already.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        PressAt(PressFromWindowPoint({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                                   WindowSize(), Drawable()));
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) Key(SDL_GetKeyName(event.key.keysym.sym));
      break;
    default: break;
  }
}

void SdlHost::HandleWindowEvent(const SDL_Event& event) {
  // Every window of the process reports here; only this host's own may pause, resize or stop it.
  if (event.window.windowID != SDL_GetWindowID(context_->Window())) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: GoToBackground(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: ComeBack(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(); break;
    case SDL_WINDOWEVENT_CLOSE: RequestStop(); break;
    default: break;
  }
}

void SdlHost::Resized() {
  if (settings_.keepPortrait && settings_.window.resizable && !settings_.offscreen) {
    const WindowShape shape{WindowSize().width, WindowSize().height};
    const WindowShape fitted = FitPortrait(shape);
    // SDL_SetWindowSize can raise another size event that leads back here. Asking only when the
    // shape differs ends that round once the window fits.
    if (!(fitted == shape)) SDL_SetWindowSize(context_->Window(), fitted.width, fitted.height);
  }
  // Pixels, not window units: a 540 x 960 window on a screen of density 2 reports 1080 x 1920.
  GameEngine().SetScreenSize(Drawable().AsVec());
}

gfx::ImageRgba SdlHost::Screenshot() const { return renderer_->ReadPixels(); }

const gfx::FrameStats& SdlHost::LastFrameStats() const { return renderer_->LastFrameStats(); }

PixelSize SdlHost::Drawable() const {
  const DrawableSize size = context_->Drawable();
  return {size.width, size.height};
}

PixelSize SdlHost::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(context_->Window(), &size.width, &size.height);
  return size;
}

bool SdlHost::AudioPlaying() const { return audio_->Playing(); }

std::string SdlHost::AudioDriver() const { return audio_->DriverName(); }

}  // namespace host
