#pragma once
// Ball trails: all ribbons in one blended draw.
#include <optional>
#include <string>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/ribbon_builder.h"
#include "gfx/shader_program.h"

namespace gfx {

class TrailPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  std::optional<ShaderProgram> program_;
  StreamMesh mesh_;
  GLint viewProjection_ = -1;
  RibbonMesh ribbons_;
};

}  // namespace gfx
