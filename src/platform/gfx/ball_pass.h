#pragma once
// Balls: one camera-facing quad per ball that traces the exact sphere in its fragment shader
// (normal and depth from the ray hit), all balls in one instanced draw call. A quad per
// ball keeps the vertex work tiny for hundreds of balls, and the spheres stay round at any
// size; alpha-to-coverage smooths their edges when the target is multisampled.
#include <optional>
#include <string>
#include <vector>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"

namespace gfx {

class BallPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  struct Instance {
    glm::vec4 centerRadius;
    glm::vec4 color;
  };

  std::optional<ShaderProgram> program_;
  InstancedMesh quad_;
  GLint viewProjection_ = -1, camera_ = -1, cameraRight_ = -1, cameraUp_ = -1;
  std::vector<Instance> instances_;
};

}  // namespace gfx
