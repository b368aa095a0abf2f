#pragma once
// Ropes: every rope's tube is rebuilt from its points each frame and all of them go out in
// one draw, each vertex carrying its rope's base colour, fresnel colour and power (in a second
// vertex buffer, so the tubes go to the GPU as they were built).
#include <optional>
#include <string>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/rope_mesh_builder.h"
#include "gfx/shader_program.h"

namespace gfx {

class RopePass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  std::optional<ShaderProgram> program_;
  StreamMesh mesh_;
  GLint viewProjection_ = -1, camera_ = -1;
  RopeMeshBuilder ropes_;  // kept between frames so a steady scene allocates nothing
};

}  // namespace gfx
