#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include "audio/audio_log.h"
#include "engine/log.h"
#include "gfx/gfx_log.h"
#include "gfx/renderer.h"
#include "host/sdl/portrait_fit.h"
#include "host/sdl/sdl_audio_output.h"
#include "host/sdl/sdl_haptics.h"
#include "sdk/ads/ad_network.h"

namespace host {
namespace {

// While minimised the loop sleeps in the event wait this long at most between checks.
constexpr int kPausedWaitMilliseconds = 100;

engine::LogLevel LevelOf(diagnostics::LogSeverity severity) {
  switch (severity) {
    case diagnostics::LogSeverity::Warning: return engine::LogLevel::Warning;
    case diagnostics::LogSeverity::Error: return engine::LogLevel::Error;
    case diagnostics::LogSeverity::Info: break;
  }
  return engine::LogLevel::Info;
}

// The renderer and the mixer sit below the engine and keep their own log channels; while a host
// runs their lines go into the platform log, tagged with the channel.
void RouteInto(diagnostics::LogChannel& channel, const char* tag) {
  channel.SetSink([tag](diagnostics::LogSeverity severity, std::string_view line) {
    engine::Log::Write(LevelOf(severity), std::string(tag) + ": " + std::string(line));
  });
}

void RouteLowerLogs() {
  RouteInto(gfx::LogChannel(), "gfx");
  RouteInto(audio::LogChannel(), "audio");
}

void RestoreLowerLogs() {
  gfx::LogChannel().SetSink({});
  audio::LogChannel().SetSink({});
}

}  // namespace

SdlHost::SdlHost(engine::Engine& engine, SdlHostSettings settings)
    : engine_(engine), settings_(std::move(settings)), frames_(settings_.frame) {}

std::unique_ptr<SdlHost> SdlHost::Create(engine::Engine& engine, SdlHostSettings settings, std::string& error) {
  std::unique_ptr<SdlHost> host(new SdlHost(engine, std::move(settings)));
  if (!host->Start(error)) return nullptr;
  return host;
}

bool SdlHost::Start(std::string& error) {
  RouteLowerLogs();
  if (settings_.offscreen) PreferOffscreenVideo();
  // A window that does not take its first click would swallow the player's first tap.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  context_ = SdlGlContext::Create(settings_.window, error);
  if (!context_) return false;
  SDL_SetWindowMinimumSize(context_->Window(), settings_.window.width / 4, settings_.window.height / 4);
  renderer_ = std::make_unique<gfx::Renderer>();
  gfx::RendererSettings rendererSettings;
  rendererSettings.msaaSamples = settings_.msaaSamples;
  if (!renderer_->Init(rendererSettings)) {
    error = "the renderer did not start (see the log)";
    return false;
  }
  audio_ = std::make_unique<SdlAudioOutput>(engine_.Mixer(), settings_.audio);
  if (settings_.haptics) haptics_ = SdlHaptics::Open();
  engine_.Haptics().SetBackend(haptics_.get());
  engine_.SetRenderCallback([this] { Render(); });
  Resized();
  engine::Log::Info("window " + std::to_string(Drawable().width) + "x" + std::to_string(Drawable().height) +
                    " on video driver " + VideoDriver() + ", " + renderer_->ContextDescription() + ", audio " +
                    AudioDriver());
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

SdlHost::~SdlHost() {
  engine_.SetRenderCallback({});
  engine_.Haptics().SetBackend(nullptr);
  haptics_.reset();
  audio_.reset();
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  context_.reset();
  RestoreLowerLogs();
}

std::uint64_t SdlHost::Run(std::uint64_t maxFrames) {
  const std::uint64_t first = frame_;
  while (RunFrame() && (maxFrames == 0 || frame_ - first < maxFrames)) {
  }
  return frame_ - first;
}

double SdlHost::FrameDelta() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double real = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return settings_.fixedStep ? static_cast<double>(*settings_.fixedStep) : real;
}

bool SdlHost::RunFrame() {
  SDL_Event event;
  while (!quitting_ && SDL_PollEvent(&event)) HandleEvent(event);
  if (quitting_) {
    engine_.Prefs().Flush();
    return false;
  }
  if (paused_) {
    if (SDL_WaitEventTimeout(&event, kPausedWaitMilliseconds) == 1) HandleEvent(event);
    lastCounter_ = SDL_GetPerformanceCounter();  // the time away is not game time
    return !quitting_;
  }
  const double delta = FrameDelta();
  if (settings_.beforeTick) settings_.beforeTick(frame_);
  drewThisFrame_ = false;
  engine_.Tick(delta);
  if (drewThisFrame_) context_->SwapBuffers();
  audio_->DrainSilently(engine_.GetTime().RealFrameDelta());
  if (settings_.afterFrame) settings_.afterFrame(frame_);
  ++frame_;
  return !quitting_;
}

void SdlHost::Render() {
  const PixelSize size = Drawable();
  lastFrame_ = &frames_.Build(engine_, size.AsVec());
  if (settings_.shouldDraw && !settings_.shouldDraw(frame_)) return;
  renderer_->Render(*lastFrame_, size.width, size.height);
  drewThisFrame_ = true;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: quitting_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND: GoToBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: paused_ = false; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    case SDL_FINGERDOWN: PressAt(PressFromTouch({event.tfinger.x, event.tfinger.y}, Drawable())); break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthetic mouse presses; the finger event has them already.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        PressAt(PressFromWindowPoint({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                                   WindowSize(), Drawable()));
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0 && settings_.onKey) settings_.onKey(SDL_GetKeyName(event.key.keysym.sym));
      break;
    default: break;
  }
}

void SdlHost::HandleWindowEvent(const SDL_Event& event) {
  if (event.window.windowID != SDL_GetWindowID(context_->Window())) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: GoToBackground(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: paused_ = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(); break;
    case SDL_WINDOWEVENT_CLOSE: quitting_ = true; break;
    default: break;
  }
}

void SdlHost::GoToBackground() {
  paused_ = true;
  engine_.Prefs().Flush();
}

void SdlHost::PressAt(glm::vec2 screenPoint) {
  if (sdk::ads::AdNetwork::ShowingAd()) {
    sdk::ads::AdNetwork::CloseShowingAd();
    return;
  }
  engine_.Touch().QueuePress(screenPoint);
}

void SdlHost::Resized() {
  if (settings_.keepPortrait && settings_.window.resizable && !settings_.offscreen) {
    const WindowShape shape{WindowSize().width, WindowSize().height};
    const WindowShape fitted = FitPortrait(shape);
    if (!(fitted == shape)) SDL_SetWindowSize(context_->Window(), fitted.width, fitted.height);
  }
  engine_.SetScreenSize(Drawable().AsVec());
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
