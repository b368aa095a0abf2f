#pragma once
// One hidden GL ES 3 context and renderers shared by the drawing tests (compiling shaders
// and baking the font once keeps the suite quick). Without a context the fixture skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/camera_math.h"
#include "gfx/renderer.h"

namespace gfx::testing {

inline constexpr int kTestWidth = 160;
inline constexpr int kTestHeight = 256;

// Null when no context could be made; then SkipReason says why.
Renderer* SharedRenderer(int msaaSamples);
const std::string& SkipReason();

// A frame with a plain grey shaft, so scene colours stand out against it.
FrameDesc NeutralFrame();

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  Renderer& renderer() { return *renderer_; }
  ImageRgba Draw(const FrameDesc& frame, int width = kTestWidth, int height = kTestHeight);

  // Colour (0..1) of the pixel a world point lands on in the last drawn image.
  glm::vec3 ColorAtWorld(const FrameDesc& frame, glm::vec3 world) const;
  glm::vec3 ColorAtPixel(glm::vec2 pixel) const;

  int msaaSamples_ = 4;
  ImageRgba image_;

 private:
  Renderer* renderer_ = nullptr;
};

// True when channel `channel` (0 r, 1 g, 2 b) beats both others by at least margin.
bool Dominant(glm::vec3 color, int channel, float margin = 0.15f);

}  // namespace gfx::testing
