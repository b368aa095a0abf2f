#pragma once
// The background: a full-screen triangle whose pixels trace the view ray into the shaft's
// walls, so the rock bands scroll and converge with the camera.
#include <optional>
#include <string>

#include "gfx/gl_object.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"

namespace gfx {

class ShaftPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  std::optional<ShaderProgram> program_;
  GlObject emptyVertexArray_;  // ES 3 needs a bound array even with no attributes
  GLint inverseViewProjection_ = -1, camera_ = -1, walls_ = -1, palette_ = -1;
  GLint topColor_ = -1, deepColor_ = -1, lampColor_ = -1;
};

}  // namespace gfx
