#pragma once
// Draws a FrameDesc with OpenGL ES 3 into the current context. Needs a current GL ES 3.0 (or
// WebGL2) context for Init, Render and ReadPixels; knows nothing of windows or the scene.
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/font_atlas.h"
#include "gfx/frame_desc.h"
#include "gfx/frame_stats.h"
#include "gfx/image_rgba.h"

namespace gfx {

struct RendererSettings {
  std::filesystem::path fontPath;  // empty: $ROPEFALL_FONT, then the system DejaVu fonts
  FontBakeSettings font;
  int msaaSamples = 4;          // clamped to what the context offers; 0 turns it off
  bool presentToWindow = true;  // copy each frame into the default framebuffer
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders and meshes and bakes the font. False (after a log line) when a shader
  // fails; a missing font only leaves text out.
  bool Init(const RendererSettings& settings = {});
  bool Ready() const;
  bool HasText() const;
  const FontAtlas* Font() const;  // for measuring text; null without a font

  // Draws one frame at width x height pixels; does nothing before a successful Init.
  void Render(const FrameDesc& frame, int width, int height);
  const FrameStats& LastFrameStats() const;
  // Blocks until the GPU has finished every frame so far; for measurements only.
  void WaitForGpu() const;

  // The last rendered frame, rows top to bottom; empty before the first frame.
  ImageRgba ReadPixels() const;

  // Images for SpriteShape::Texture, rows top to bottom. 0 when the image is empty.
  TextureId CreateTexture(const ImageRgba& image);
  void DestroyTexture(TextureId texture);

  std::string ContextDescription() const;  // GL version and renderer, for the log

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
