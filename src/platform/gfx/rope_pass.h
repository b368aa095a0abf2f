#pragma once
// Ropes: every rope's tube is rebuilt from its points each frame and all of them go out in
// one draw, each vertex carrying its rope's base colour, fresnel colour and power (in a second
// vertex buffer, so the tubes go to the GPU as they were built).
#include <optional>
#include <string>
#include <vector>

#include "gfx/gpu_mesh.h"
#include "gfx/pass_input.h"
#include "gfx/shader_program.h"
#include "gfx/tube_builder.h"

namespace gfx {

inline constexpr int kRopeSmoothingSubdivisions = 3;  // particles are a few radii apart

class RopePass {
 public:
  bool Init(std::string& error);
  void Draw(const PassInput& input);

 private:
  // Per vertex beside the tube's own positions and normals: its rope's colours.
  struct RopeLook {
    glm::vec4 baseColor;
    glm::vec4 fresnelColor;
    float fresnelPower;
  };

  void Build(const FrameDesc& frame);

  std::optional<ShaderProgram> program_;
  StreamMesh mesh_;
  GLint viewProjection_ = -1, camera_ = -1;
  TubeSettings tube_;
  // Kept between frames so a steady scene allocates nothing.
  TubeBuilder tubes_;
  std::vector<glm::vec3> distinct_, path_;
  MeshData tubeMesh_;  // every rope's tube, in frame order
  std::vector<RopeLook> looks_;
};

}  // namespace gfx
