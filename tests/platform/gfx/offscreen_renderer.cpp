/*
 * Lends the drawing tests long-lived renderers on one hidden GL context and reads their output
 * back as pixels. The first request creates the context; each distinct sample count then gets its
 * own renderer, kept for later tests. A fixture fetches its renderer in SetUp, Draw renders and
 * stores the image, and the colour lookups read that stored image, so Draw has to come first.
 */
#include "offscreen_renderer.h"

#include <algorithm>
#include <map>

#include "host/sdl/sdl_gl_context.h"

namespace gfx::testing {
namespace {

struct Gpu {
  std::unique_ptr<host::SdlGlContext> context;
  std::map<int, std::unique_ptr<Renderer>> renderers;
  std::string skipReason;
};

// Lives until the process ends: closing the context would unload Mesa's driver before the
// leak checker runs, and the driver's own start-up allocations would then read as leaks
// from an unknown module.
Gpu& SharedGpu() {
  static Gpu* gpu = [] {
    auto* made = new Gpu;
    host::PreferOffscreenVideo();
    std::string error;
    made->context = host::SdlGlContext::Create({.width = kTestWidth,
                                                .height = kTestHeight,
                                                .title = "Ropefall renderer tests",
                                                .vsync = false},
                                               error);
    if (!made->context) made->skipReason = "no OpenGL ES 3 context (" + error + ")";
    return made;
  }();
  return *gpu;
}

}  // namespace

Renderer* SharedRenderer(int msaaSamples) {
  Gpu& gpu = SharedGpu();
  if (!gpu.context) return nullptr;
  // operator[] adds an empty slot for a sample count not seen before, so Init runs once per count.
  // A renderer whose Init failed keeps its slot and is not started again.
  std::unique_ptr<Renderer>& slot = gpu.renderers[msaaSamples];
  if (!slot) {
    slot = std::make_unique<Renderer>();
    RendererSettings settings;
    settings.msaaSamples = msaaSamples;
    settings.presentToWindow = false;
    if (!slot->Init(settings)) gpu.skipReason = "renderer failed to start";
  }
  return slot->Ready() ? slot.get() : nullptr;
}

const std::string& SkipReason() { return SharedGpu().skipReason; }

FrameDesc NeutralFrame() {
  FrameDesc frame;
  frame.shaft.topColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
  frame.shaft.deepColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
  frame.shaft.lampColor.a = 0.0f;
  return frame;
}

void RenderTest::SetUp() {
  renderer_ = SharedRenderer(msaaSamples_);
  // A skip in SetUp keeps the test body from running, so renderer() never dereferences the null
  // pointer.
  if (renderer_ == nullptr) GTEST_SKIP() << SkipReason();
}

ImageRgba RenderTest::Draw(const FrameDesc& frame, int width, int height) {
  renderer_->Render(frame, width, height);
  image_ = renderer_->ReadPixels();
  return image_;
}

glm::vec3 RenderTest::ColorAtPixel(glm::vec2 pixel) const {
  // Truncates to a whole pixel and clamps to the border: in a 160 wide image x = -10 reads column
  // 0 and x = 160 reads column 159. The image must not be empty, or the upper bound would be -1.
  const int x = std::clamp(static_cast<int>(pixel.x), 0, image_.width - 1);
  const int y = std::clamp(static_cast<int>(pixel.y), 0, image_.height - 1);
  const std::uint8_t* p = image_.At(x, y);
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 RenderTest::ColorAtWorld(const FrameDesc& frame, glm::vec3 world) const {
  const glm::vec2 size(static_cast<float>(image_.width), static_cast<float>(image_.height));
  // The aspect ratio comes from the stored image, so the frame passed in has to be the one drawn
  // last.
  const CameraMatrices camera = ComputeCameraMatrices(frame.camera, size.x / size.y);
  const auto pixel = ProjectToPixel(camera, world, size);
  // A point that does not project gives -1 in each channel, which no real pixel can have.
  return pixel ? ColorAtPixel(*pixel) : glm::vec3(-1.0f);
}

bool Dominant(glm::vec3 color, int channel, float margin) {
  for (int other = 0; other < 3; ++other) {
    // With margin 0.15, (0.5, 0.3, 0.3) is red, but (0.5, 0.4, 0.3) is not, as 0.5 < 0.4 + 0.15.
    if (other != channel && color[channel] < color[other] + margin) return false;
  }
  return true;
}

}  // namespace gfx::testing
