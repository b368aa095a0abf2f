#pragma once
// Tear bursts: every fragment of every burst as a camera-facing quad, one instanced draw.
#include <optional>
#include <string>
#include <vector>

#include "gfx/burst_simulation.h"
#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"

namespace gfx {

class BurstPass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  struct Instance {
    glm::vec4 positionSize;
    glm::vec4 color;  // alpha already faded
    float spin;
    float flash;  // 1: the burst's flash
  };

  std::optional<ShaderProgram> program_;
  InstancedMesh quad_;
  GLint viewProjection_ = -1, cameraRight_ = -1, cameraUp_ = -1, camera_ = -1;
  std::vector<BurstParticle> particles_;
  std::vector<Instance> instances_;
};

}  // namespace gfx
