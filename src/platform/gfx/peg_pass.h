#pragma once
// Rope end points: rounded blocks turned about z, instanced in one draw call.
#include <optional>
#include <string>
#include <vector>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"

namespace gfx {

class PegPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  struct Instance {
    glm::vec4 positionAngle;  // angle in radians
    glm::vec4 size;
    glm::vec4 color;
  };

  std::optional<ShaderProgram> program_;
  InstancedMesh mesh_;
  GLint viewProjection_ = -1, camera_ = -1;
  std::vector<Instance> instances_;
};

}  // namespace gfx
