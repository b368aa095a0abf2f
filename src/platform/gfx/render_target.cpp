/*
 * Owns the buffers behind a frame and moves the picture through them. Prepare must succeed first;
 * BindForDrawing then selects the multisampled framebuffer, or the resolve framebuffer when
 * samples_ is 0. Finish brings the result into the resolve buffer, so it has to run before Read
 * can see a multisampled frame. A null resolveFramebuffer_ marks the target as unusable.
 */
#include "gfx/render_target.h"

#include <algorithm>
#include <cstring>

namespace gfx {
namespace {

// Leaves the framebuffer bound, and writes error only on failure.
bool Complete(GLuint framebuffer, const char* which, std::string& error) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  error = std::string(which) + " framebuffer incomplete (status " + std::to_string(status) + ")";
  return false;
}

// Zero samples gives ordinary single-sample storage, so this serves both kinds of buffer.
GlObject Renderbuffer(int samples, GLenum format, int width, int height) {
  GlObject buffer = MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return buffer;
}

}  // namespace

bool RenderTarget::Prepare(int width, int height, int requestedSamples, std::string& error) {
  // Compares the requested count, not the clamped one: asking for 8 where 4 is the limit stores
  // samples_ = 4, and comparing that with 8 would rebuild the buffers on every call.
  if (width == width_ && height == height_ && requestedSamples == requested_ &&
      resolveFramebuffer_) {
    return true;
  }
  width_ = width;
  height_ = height;
  requested_ = requestedSamples;
  // Stays 0 if the query fails, which turns multisampling off.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(requestedSamples, 0, static_cast<int>(maxSamples));
  return Create(error);
}

bool RenderTarget::Create(std::string& error) {
  // Dropped first so that a change to zero samples does not keep the old multisampled buffers.
  multisampleFramebuffer_.Reset();
  multisampleColor_.Reset();
  depth_ = Renderbuffer(samples_, GL_DEPTH_COMPONENT24, width_, height_);
  resolveColor_ = Renderbuffer(0, GL_RGBA8, width_, height_);
  resolveFramebuffer_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_.Id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            resolveColor_.Id());
  // Attachments with differing sample counts make a framebuffer incomplete, so the depth buffer
  // goes only to the framebuffer that is drawn into.
  if (samples_ == 0) {
    // Without multisampling the frame is drawn straight into the resolve buffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
  }
  bool ok = Complete(resolveFramebuffer_.Id(), "resolve", error);
  if (ok && samples_ > 0) {
    multisampleColor_ = Renderbuffer(samples_, GL_RGBA8, width_, height_);
    multisampleFramebuffer_ = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampleColor_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    ok = Complete(multisampleFramebuffer_.Id(), "multisample", error);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // The new size is already stored, so without this reset the next Prepare with the same arguments
  // would report success instead of trying again.
  if (!ok) resolveFramebuffer_.Reset();
  return ok;
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER,
                    samples_ > 0 ? multisampleFramebuffer_.Id() : resolveFramebuffer_.Id());
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Finish(bool present) const {
  if (samples_ > 0) {
    // A multisample resolve in GL ES 3 needs identical source and destination rectangles and
    // matching colour formats, which Create provides. Depth is not carried over.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_.Id());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (present) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns an empty image until a Prepare has succeeded. Reading into client memory waits for the
// GPU to finish the drawing.
ImageRgba RenderTarget::Read() const {
  ImageRgba image;
  if (!resolveFramebuffer_ || width_ <= 0 || height_ <= 0) return image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_.Id());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; images run top-down.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in; with height 5 it swaps 0 with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = image.pixels.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = image.pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return image;
}

}  // namespace gfx
