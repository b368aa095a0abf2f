#pragma once
// The screen interface on top of everything: one shader draws shadows, images, fills and
// text, batched by UiBatchBuilder.
#include <functional>
#include <optional>
#include <string>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"
#include "gfx/text_resources.h"
#include "gfx/ui_batch_builder.h"

namespace gfx {

class UiPass {
 public:
  // Maps a texture id to the GL texture to bind for it.
  using TextureLookup = std::function<GLuint(TextureId)>;

  bool Init(std::string& error);
  void Draw(const PassInput& input, const TextResources& text, const TextureLookup& textures);

 private:
  std::optional<ShaderProgram> program_;
  StreamMesh mesh_;
  UiBatchBuilder builder_;
  GLint viewport_ = -1, atlas_ = -1, texture_ = -1, edge_ = -1;
};

}  // namespace gfx
