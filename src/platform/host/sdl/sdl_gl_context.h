#pragma once
// An SDL2 window with an OpenGL ES 3.0 context. With SDL's offscreen video driver (Mesa's
// EGL and llvmpipe) it works without any display, which tests and screenshots rely on.
#include <memory>
#include <string>

struct SDL_Window;

namespace host {

struct GlContextSettings {
  int width = 540;
  int height = 960;
  std::string title = "Ropefall";
  bool visible = false;  // hidden windows still render; the offscreen driver ignores this
  bool resizable = true;
  bool vsync = true;
};

struct DrawableSize {
  int width = 0;
  int height = 0;
};

// Chooses SDL's offscreen video driver unless SDL_VIDEODRIVER names another one. Call before
// the first SDL video initialisation.
void PreferOffscreenVideo();

class SdlGlContext {
 public:
  // Empty, with the reason in error, when SDL video, the window or the context fails.
  static std::unique_ptr<SdlGlContext> Create(const GlContextSettings& settings,
                                              std::string& error);
  ~SdlGlContext();
  SdlGlContext(const SdlGlContext&) = delete;
  SdlGlContext& operator=(const SdlGlContext&) = delete;

  bool MakeCurrent();
  void SwapBuffers();
  DrawableSize Drawable() const;  // pixels, which differ from window units on high-DPI screens
  SDL_Window* Window() const { return window_; }
  std::string VideoDriver() const;

 private:
  SdlGlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace host
