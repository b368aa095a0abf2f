/*
 * Runs the engine inside a browser page, one step of the loop per animation frame. Page callbacks
 * mostly queue a PageEvent, and PumpEvents applies the queue in order within the next frame;
 * hiding the page is the exception and acts at once. FitCanvas derives the sizes that presses,
 * drawing and the engine share, so it must run before any of them. A lost WebGL context stops
 * drawing until a new renderer has started on the restored one.
 */
#include "host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "gfx/renderer.h"
#include "host/portrait_fit.h"
#include "host/web/web_audio_output.h"
#include "host/web/web_bridge.h"
#include "host/web/web_haptics.h"

namespace host {

// The page's callbacks, as free functions the browser can call; each queues a PageEvent.
struct WebHostCallbacks {
  static EM_BOOL Touch(int, const EmscriptenTouchEvent* event, void* user) {
    auto& host = *static_cast<WebHost*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      // The list also holds fingers that were already down. A second finger landing beside a held
      // one gives two entries but only one new press.
      if (!touch.isChanged) continue;
      host.events_.push_back({WebHost::PageEvent::Kind::Press,
                              {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)}, {}});
    }
    return EM_TRUE;  // no scrolling, zooming or the mouse events a browser makes from a touch
  }

  static EM_BOOL Mouse(int, const EmscriptenMouseEvent* event, void* user) {
    // Button 0 is the left one; the others are left to the page.
    if (event->button != 0) return EM_FALSE;
    static_cast<WebHost*>(user)->events_.push_back(
        {WebHost::PageEvent::Kind::Press, {static_cast<float>(event->targetX), static_cast<float>(event->targetY)}, {}});
    return EM_TRUE;
  }

  // Keys by the names the desktop host gives them ("Space", "S", "Escape"); a key the program
  // has no use for still reaches the page.
  static EM_BOOL Key(int, const EmscriptenKeyboardEvent* event, void* user) {
    if (event->repeat) return EM_FALSE;
    // The code names the physical key, whatever the keyboard layout. "KeyS" becomes "S", while
    // "Digit1" keeps its six letters and is refused below.
    std::string name = event->code;
    if (name.size() == 4 && name.rfind("Key", 0) == 0) name = name.substr(3);
    const bool known = name == "Space" || name == "Escape" || name.size() == 1;
    if (!known) return EM_FALSE;
    static_cast<WebHost*>(user)->events_.push_back({WebHost::PageEvent::Kind::Key, {}, name});
    return name == "Space";  // the page would scroll
  }

  // A hidden page gets no animation frames, so going to the background happens here and now.
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    auto& host = *static_cast<WebHost*>(user);
    if (event->hidden) {
      host.ToBackground();
    } else {
      // Coming back can wait for the next animation frame, which a visible page gets again.
      host.Queue(WebHost::PageEvent::Kind::Shown);
    }
    return EM_FALSE;
  }

  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::Resized);
    return EM_FALSE;
  }

  static EM_BOOL Orientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::Resized);
    return EM_FALSE;
  }

  static EM_BOOL ContextLost(int, const void*, void* user) {
    static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::ContextLost);
    return EM_TRUE;  // the browser may then restore it
  }

  static EM_BOOL ContextRestored(int, const void*, void* user) {
    static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::ContextRestored);
    return EM_TRUE;
  }

  static void LayoutChanged(void* user) { static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::Resized); }

  // Leaving the page: nothing runs after this, so the saves are written at once.
  static void PageHidden(void* user) { static_cast<WebHost*>(user)->ToBackground(); }

  static void PageShown(void* user) { static_cast<WebHost*>(user)->Queue(WebHost::PageEvent::Kind::Shown); }

  // The browser asks for another frame as long as this answers true.
  static EM_BOOL AnimationFrame(double, void* user) { return static_cast<WebHost*>(user)->Frame(); }
};

WebHost::WebHost(engine::Engine& engine, WebHostSettings settings, HostHooks hooks)
    : Host(engine, std::move(hooks)), settings_(std::move(settings)), frames_(settings_.frame) {}

std::unique_ptr<WebHost> WebHost::Create(engine::Engine& engine, WebHostSettings settings, HostHooks hooks,
                                         std::string& error) {
  // The callbacks keep a raw pointer to the host. On the heap its address stays the same when the
  // unique_ptr is handed to the caller.
  std::unique_ptr<WebHost> host(new WebHost(engine, std::move(settings), std::move(hooks)));
  if (!host->Start(error)) return nullptr;
  host->MeasureTimeAway();
  return host;
}

bool WebHost::Start(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // WebGL 2 corresponds to OpenGL ES 3.0, the level the desktop host's context has.
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The renderer draws into its own multisampled target and copies the picture here.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(settings_.canvas.c_str(), &attributes);
  // Emscripten answers a handle above 0 on success, and the destructor uses the same test.
  if (context_ <= 0) {
    error = "this browser gives the page no WebGL2 context";
    return false;
  }
  // The renderer makes its GL objects in whatever context is current, so this comes before
  // StartRenderer.
  emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  if (!StartRenderer(error)) return false;
  engine::Engine& engine = GameEngine();
  audio_ = std::make_unique<WebAudioOutput>(engine.Mixer());
  haptics_ = WebHaptics::Open();
  engine.Haptics().SetBackend(haptics_.get());
  ListenToPage();
  // The engine gets its first screen size and density here, and drawable_ is set for the log line
  // below.
  FitCanvas();
  engine::Log::Info("canvas " + std::to_string(drawable_.width) + "x" + std::to_string(drawable_.height) + ", " +
                    renderer_->ContextDescription() + ", audio " + (audio_->Available() ? "Web Audio" : "none"));
  // Read last, so the time spent starting up does not count towards the first frame.
  lastFrameMs_ = emscripten_get_now();
  return true;
}

// Serves both the first start and a restored context. The GL objects of a lost context are gone
// for good, so a new renderer is built instead of reusing the old one.
bool WebHost::StartRenderer(std::string& error) {
  renderer_ = std::make_unique<gfx::Renderer>();
  gfx::RendererSettings rendererSettings;
  rendererSettings.msaaSamples = settings_.msaaSamples;
  rendererSettings.fontPath = settings_.fontPath;
  if (!renderer_->Init(rendererSettings)) {
    error = "the renderer did not start (see the log)";
    return false;
  }
  return true;
}

void WebHost::ListenToPage() {
  const char* canvas = settings_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebHostCallbacks::Touch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebHostCallbacks::Mouse);
  // A canvas receives keys only while it has the focus; the window receives them wherever the
  // focus is in the page.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHostCallbacks::Key);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebHostCallbacks::Visibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebHostCallbacks::Resize);
  emscripten_set_orientationchange_callback(this, EM_FALSE, &WebHostCallbacks::Orientation);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE,
                                           reinterpret_cast<em_webgl_context_callback>(&WebHostCallbacks::ContextLost));
  emscripten_set_webglcontextrestored_callback(
      canvas, this, EM_FALSE, reinterpret_cast<em_webgl_context_callback>(&WebHostCallbacks::ContextRestored));
  ropefall_on_page_hide(&WebHostCallbacks::PageHidden, &WebHostCallbacks::PageShown, this);
  ropefall_on_stage_resize(settings_.stage.c_str(), &WebHostCallbacks::LayoutChanged, this);
}

WebHost::~WebHost() {
  // The engine must let go of the backend before haptics_ is destroyed with the other members.
  GameEngine().Haptics().SetBackend(nullptr);
  // The renderer goes before the context its GL objects live in. After a failed creation the
  // handle is not above 0 and there is nothing to destroy.
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebHost::StartFrameLoop() { emscripten_request_animation_frame_loop(&WebHostCallbacks::AnimationFrame, this); }

bool WebHost::Frame() {
  const bool running = RunFrame();
  // Comes after the whole frame, so what the store wrote during it is seen in the same call.
  saves_.WriteIfStoreWrote(GameEngine().Prefs());
  return running ? EM_TRUE : EM_FALSE;
}

void WebHost::Queue(PageEvent::Kind kind) { events_.push_back({kind, {}, {}}); }

void WebHost::PumpEvents() {
  std::vector<PageEvent> events;
  // Taking the queue out first lets callbacks or handlers add events without disturbing the loop;
  // those wait for the next frame.
  events.swap(events_);
  for (const PageEvent& event : events) Apply(event);
  // The density alone can change (a window moved to another screen, a zoom) with no event a page
  // can count on: it is looked at every frame.
  if (emscripten_get_device_pixel_ratio() != devicePixelRatio_) FitCanvas();
}

void WebHost::Apply(const PageEvent& event) {
  switch (event.kind) {
    // Uses the sizes of the latest FitCanvas. As events apply in order, a resize queued before a
    // press already counts for it.
    case PageEvent::Kind::Press: PressAt(PressFromWindowPoint(event.point, cssSize_, drawable_)); break;
    case PageEvent::Kind::Key: Key(event.key); break;
    case PageEvent::Kind::Shown:
      ComeBack();
      lastFrameMs_ = emscripten_get_now();  // the time away is not game time
      break;
    case PageEvent::Kind::Resized: FitCanvas(); break;
    case PageEvent::Kind::ContextLost:
      engine::Log::Warning("the browser took the WebGL context away; the game waits for it");
      // From here Render still builds frames and colours the page but leaves the renderer alone.
      contextLost_ = true;
      break;
    case PageEvent::Kind::ContextRestored: {
      std::string error;
      // If the renderer fails to start, the host stays in the lost state and Render keeps away
      // from it.
      contextLost_ = !StartRenderer(error);
      if (contextLost_) engine::Log::Error("the WebGL context came back but " + error);
      break;
    }
  }
}

void WebHost::ToBackground() {
  // Goes first, so that anything it stores is in place before the write.
  GoToBackground();
  saves_.Write();
}

// The browser's main thread must not sleep, so this only restarts the clock and returns.
void WebHost::WaitWhilePaused() { lastFrameMs_ = emscripten_get_now(); }

double WebHost::FrameSeconds() {
  const double now = emscripten_get_now();
  const double seconds = (now - lastFrameMs_) / 1000.0;
  lastFrameMs_ = now;
  return seconds;
}

// Answers how many canvas pixels to draw per CSS pixel: the screen's own density, or less where
// that would exceed maxPixels. For 540 x 960 at density 3 and a bound of 2,000,000, the full
// 4,665,600 pixels are too many; the ratio becomes about 1.962 and the canvas 1060 x 1884, which
// is 1,997,040 pixels.
double DrawingRatio(PixelSize cssSize, double devicePixelRatio, int maxPixels) {
  const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  const double area = static_cast<double>(cssSize.width) * static_cast<double>(cssSize.height);
  // An empty area leaves here too, before it could become a divisor.
  if (area <= 0.0 || area * ratio * ratio <= static_cast<double>(maxPixels)) return ratio;
  // A hair under the exact ratio, so the rounded width and height keep under the bound too.
  constexpr double kRoundingRoom = 0.999;
  // Never below one pixel per CSS pixel, even where a very large canvas then exceeds the bound.
  return std::max(1.0, kRoundingRoom * std::sqrt(static_cast<double>(maxPixels) / area));
}

void WebHost::FitCanvas() {
  double stageWidth = 0.0, stageHeight = 0.0;
  if (emscripten_get_element_css_size(settings_.stage.c_str(), &stageWidth, &stageHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    emscripten_get_element_css_size("body", &stageWidth, &stageHeight);
  // Rounded down, so a fractional stage size is not exceeded by the size handed to the fit.
  const WindowShape fitted =
      FitPortrait({static_cast<int>(std::floor(stageWidth)), static_cast<int>(std::floor(stageHeight))});
  cssSize_ = {fitted.width, fitted.height};
  // The browser's own value is kept apart from the bounded one. PumpEvents compares against it;
  // comparing with a bounded pixelRatio_ would fit the canvas again every frame.
  devicePixelRatio_ = emscripten_get_device_pixel_ratio();
  pixelRatio_ = DrawingRatio(cssSize_, devicePixelRatio_, settings_.maxDrawingPixels);
  drawable_ = {static_cast<int>(std::lround(fitted.width * pixelRatio_)),
               static_cast<int>(std::lround(fitted.height * pixelRatio_))};
  // The CSS size sets how large the canvas appears, the element size how many pixels it holds.
  // Both are set, or the browser would stretch the picture.
  emscripten_set_element_css_size(settings_.canvas.c_str(), fitted.width, fitted.height);
  emscripten_set_canvas_element_size(settings_.canvas.c_str(), drawable_.width, drawable_.height);
  GameEngine().SetScreenSize(drawable_.AsVec());
  // The ratio really drawn with, not the screen's, so that density and screen size agree.
  GameEngine().SetScreenDensity(static_cast<float>(pixelRatio_));
}

void WebHost::Render(double alpha) {
  // Built even when nothing can be drawn, so the scene is still collected and the page colour
  // keeps up.
  const gfx::FrameDesc& frame = frames_.Build(GameEngine(), drawable_.AsVec(), alpha);
  ColourPage(frame);
  if (contextLost_ || drawable_.width <= 0 || drawable_.height <= 0) return;
  renderer_->Render(frame, drawable_.width, drawable_.height);
}

// Around the canvas the page takes the colour that the shaft's far walls fade to at this depth.
void WebHost::ColourPage(const gfx::FrameDesc& frame) {
  const glm::vec3 colour = gfx::FarWallColour(frame.shaft);
  const auto channel = [](float value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
  // One byte per channel: red 1, green 0.5 and blue 0 become 255, 128 and 0, packed as 0xFF8000.
  const std::uint32_t packed = channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
  // Compared after rounding to bytes, so the page's style is touched only when the visible colour
  // changes.
  if (packed == pageColour_) return;
  pageColour_ = packed;
  ropefall_page_colour(static_cast<int>(packed >> 16), static_cast<int>(packed >> 8 & 0xFF), static_cast<int>(packed & 0xFF));
}

void WebHost::AdvanceSound(double seconds) { audio_->Advance(seconds); }

const gfx::FrameStats& WebHost::LastFrameStats() const { return renderer_->LastFrameStats(); }

bool WebHost::AudioPlaying() const { return audio_->Playing(); }

}  // namespace host
