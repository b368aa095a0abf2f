/*
 * Sets up SDL video, a window and an OpenGL ES context in that order, and takes them down in
 * reverse. Create does all the work that can fail and undoes its own steps on failure, so an
 * SdlGlContext that exists holds a window, a context and one reference on the video subsystem.
 */
#include "host/sdl/sdl_gl_context.h"

#include <SDL.h>

namespace host {
namespace {

constexpr int kEsMajorVersion = 3;
constexpr int kEsMinorVersion = 0;
constexpr int kColorBits = 8;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// These attributes are global to SDL and are read when the window and the context are made, so
// they have to be set before SDL_CreateWindow. The reset clears whatever an earlier window asked
// for.
void RequestEs3Attributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kEsMajorVersion);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kEsMinorVersion);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, kColorBits);
  // The renderer draws into its own depth-buffered target, so the window needs none.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

Uint32 WindowFlags(const GlContextSettings& settings) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  return flags;
}

}  // namespace

void PreferOffscreenVideo() {
  // Default priority: an SDL_VIDEODRIVER set in the environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
}

std::unique_ptr<SdlGlContext> SdlGlContext::Create(const GlContextSettings& settings,
                                                   std::string& error) {
  // SDL counts subsystem initialisations, so this success is paired with exactly one
  // SDL_QuitSubSystem, on a failure path below or in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlError("SDL video");
    return nullptr;
  }
  RequestEs3Attributes();
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, WindowFlags(settings));
  if (window == nullptr) {
    error = SdlError("window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = SdlError("OpenGL ES 3.0 context");
    // No object owns the window yet, so it is released by hand, before the subsystem it came from.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Without a swap interval the loop runs unthrottled, which is what headless runs want.
  if (settings.vsync) SDL_GL_SetSwapInterval(1);
  // The constructor is private and out of reach of std::make_unique, hence the plain new; from
  // here the destructor owns the cleanup.
  return std::unique_ptr<SdlGlContext>(new SdlGlContext(window, context));
}

SdlGlContext::~SdlGlContext() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlContext::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SdlGlContext::SwapBuffers() { SDL_GL_SwapWindow(window_); }

DrawableSize SdlGlContext::Drawable() const {
  DrawableSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

std::string SdlGlContext::VideoDriver() const {
  // SDL answers null while video is not initialised, and a std::string must not be built from
  // null.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

}  // namespace host
