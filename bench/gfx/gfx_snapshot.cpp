// Renders the preview frame offscreen and writes it as a PNG:
//   gfx_snapshot [--out FILE] [--width W] [--height H] [--frames N] [--torn] [--msaa N]
//                [--depth METRES]
// Works without a display through SDL's offscreen video driver.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gfx/png_writer.h"
#include "gfx/renderer.h"
#include "host/sdl/sdl_gl_context.h"
#include "preview_frame.h"

namespace {

struct Options {
  std::string out = "render-preview.png";
  int width = 540;
  int height = 960;
  int frames = 3;
  int msaa = 4;
  bool torn = false;
  int depth = 12;
};

// Takes the whole text as a decimal number from 1 to 16384, or reports it and returns the
// fallback: "12x", "0" and an empty text all fall back. For a number too large for a long, strtol
// returns the largest long, so the upper bound catches that too and the cast to int fits.
int ParseCount(const char* text, int fallback) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 16384) {
    std::fprintf(stderr, "gfx_snapshot: ignoring bad number '%s'\n", text);
    return fallback;
  }
  return static_cast<int>(value);
}

// Returns false, after printing the usage, on an unknown option or one whose value is missing at
// the end. A bad count does not stop it: that option keeps the value it had.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--torn") {
      options.torn = true;
    } else if (arg == "--out" && hasValue) {
      // Stepping past the value keeps the loop from reading it as an option. It is taken as it
      // stands, so "--out --torn" names the file "--torn".
      options.out = argv[++i];
    } else if (arg == "--width" && hasValue) {
      options.width = ParseCount(argv[++i], options.width);
    } else if (arg == "--height" && hasValue) {
      options.height = ParseCount(argv[++i], options.height);
    } else if (arg == "--frames" && hasValue) {
      options.frames = ParseCount(argv[++i], options.frames);
    } else if (arg == "--depth" && hasValue) {
      options.depth = ParseCount(argv[++i], options.depth);
    } else if (arg == "--msaa" && hasValue) {
      // Does not go through ParseCount, which would refuse 0: here zero gets through, and text
      // that is not a number gives 0 as well.
      options.msaa = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: gfx_snapshot [--out FILE] [--width W] [--height H] "
                   "[--frames N] [--torn] [--msaa N] [--depth METRES]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  // Has to come before the context is created, since SDL picks its video driver when video starts.
  host::PreferOffscreenVideo();
  std::string error;
  auto context = host::SdlGlContext::Create({.width = options.width,
                                             .height = options.height,
                                             .title = "Ropefall snapshot",
                                             .vsync = false},
                                            error);
  if (!context) {
    std::fprintf(stderr, "gfx_snapshot: no GL ES 3 context: %s\n", error.c_str());
    return 1;
  }
  // Declared after the context, so it is destroyed first, while the context still exists.
  gfx::Renderer renderer;
  gfx::RendererSettings settings;
  settings.msaaSamples = options.msaa;
  if (!renderer.Init(settings)) return 1;

  gfx::preview::PreviewSettings preview;
  preview.width = options.width;
  preview.height = options.height;
  preview.tornTopRope = options.torn;
  preview.depthMeters = static_cast<float>(options.depth);
  const gfx::FrameDesc frame = gfx::preview::BuildPreviewFrame(preview);
  // Draws the same frame each time. ParseCount lets no count below 1 through, so at least one
  // frame is drawn before the pixels are read.
  for (int i = 0; i < options.frames; ++i) {
    renderer.Render(frame, options.width, options.height);
    context->SwapBuffers();
  }
  const gfx::FrameStats stats = renderer.LastFrameStats();
  // WritePng hands back what went wrong as text; an empty result means success.
  if (const std::string problem = gfx::WritePng(options.out, renderer.ReadPixels()); !problem.empty()) {
    std::fprintf(stderr, "gfx_snapshot: %s %s\n", options.out.c_str(), problem.c_str());
    return 1;
  }
  std::printf(
      "%s: %dx%d, %zu balls, %zu ropes, %d draw calls, %lld triangles, %.2f ms CPU "
      "(video driver %s)\n",
      options.out.c_str(), options.width, options.height, frame.balls.size(), frame.ropes.size(),
      stats.drawCalls, stats.triangles, stats.cpuMilliseconds, context->VideoDriver().c_str());
  return 0;
}
