#pragma once
// World-space labels: distance-field glyph quads placed in the world, facing the camera or
// turned by the label's rotation; all labels in one draw.
#include <optional>
#include <string>
#include <vector>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"
#include "gfx/text_layout.h"
#include "gfx/text_resources.h"

namespace gfx {

class LabelPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input, const TextResources& text);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 outlineColor;
    float outlineShift;
  };

  void AppendLabel(const LabelDesc& label, const CameraMatrices& camera, const FontAtlas& font);

  std::optional<ShaderProgram> program_;
  StreamMesh mesh_;
  GLint viewProjection_ = -1, atlas_ = -1, edge_ = -1;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  TextLayoutCache layouts_;
};

}  // namespace gfx
