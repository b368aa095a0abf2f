/*
 * Draws the frame's ropes with one shader program and two vertex streams, one for tube geometry
 * and one for colours. Init builds the program, looks up its uniforms and describes both streams;
 * Draw then has the mesh builder make the tubes, uploads them and issues the draw. Draw uses the
 * program without checking it, so Init must have returned true first.
 */
#include "gfx/rope_pass.h"

#include "gfx/shader_library.h"

namespace gfx {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aBaseColor;
layout(location = 3) in vec4 aFresnelColor;
layout(location = 4) in float aFresnelPower;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vBaseColor;
out vec4 vFresnelColor;
out float vFresnelPower;
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vBaseColor = aBaseColor;
  vFresnelColor = aFresnelColor;
  vFresnelPower = aFresnelPower;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The rim adds to the lit colour, scaled by the fresnel alpha: at power 4, a facing of 0.5 adds
// 0.0625 of it. The floor of 0.05 on the power avoids pow(0, 0), which GLSL leaves undefined.
constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vBaseColor;
in vec4 vFresnelColor;
in float vFresnelPower;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  vec3 lit = ShadeSurface(vBaseColor.rgb, n, toEye, 24.0, 0.35);
  // Fresnel rim: strongest where the surface turns away from the eye.
  float facing = clamp(1.0 - max(dot(n, toEye), 0.0), 0.0, 1.0);
  float rim = pow(facing, max(vFresnelPower, 0.05));
  vec3 color = lit + vFresnelColor.rgb * vFresnelColor.a * rim;
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

bool RopePass::Init(std::string& error) {
  program_ = ShaderProgram::Build("rope", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  viewProjection_ = program_->Location("uViewProjection");
  camera_ = program_->Location("uCamera");
  // Each entry is attribute location, float count and byte offset. Locations 2 to 4 here and 0 to
  // 1 below must match the layout qualifiers in kVertex.
  const VertexLayout looks{static_cast<GLsizei>(sizeof(RopeLook)),
                           {{2, 4, offsetof(RopeLook, baseColor)},
                            {3, 4, offsetof(RopeLook, fresnelColor)},
                            {4, 1, offsetof(RopeLook, fresnelPower)}}};
  mesh_.Init({static_cast<GLsizei>(sizeof(MeshVertex)),
              {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}}},
             &looks);
  return true;
}

void RopePass::Draw(const PassInput& input) {
  {
    // The braces end the timer's life before the upload, so it spans only the building.
    const BuildTimer timer(input.stats.buildMilliseconds);
    ropes_.Build(input.frame.ropes);
  }
  const MeshData& tubes = ropes_.Mesh();
  if (tubes.indices.empty()) return;
  mesh_.Upload(std::span<const MeshVertex>(tubes.vertices), ropes_.Looks(),
               std::span<const std::uint32_t>(tubes.indices));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  SetUniform(camera_, input.camera.position);
  mesh_.Draw(input.stats);
}

}  // namespace gfx
