#pragma once
// The offscreen colour and depth buffers a frame is drawn into: multisampled when the context
// allows, resolved into a plain RGBA8 buffer that screenshots read and the window receives.
#include <string>

#include "gfx/gl_object.h"
#include "gfx/image_rgba.h"

namespace gfx {

class RenderTarget {
 public:
  // Re-creates the buffers when the size or sample count changes; false and a reason when
  // the framebuffer is incomplete.
  bool Prepare(int width, int height, int requestedSamples, std::string& error);
  void BindForDrawing() const;
  // Resolves the samples and, when present is set, copies the frame to the default framebuffer.
  void Finish(bool present) const;
  ImageRgba Read() const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }

 private:
  bool Create(std::string& error);

  int width_ = 0, height_ = 0, samples_ = 0, requested_ = -1;
  GlObject multisampleFramebuffer_, multisampleColor_, depth_;
  GlObject resolveFramebuffer_, resolveColor_;
};

}  // namespace gfx
