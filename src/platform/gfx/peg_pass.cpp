/*
 * Draws the frame's pegs as instances of one rounded block. Init compiles the shader and builds
 * the block once; each Draw turns the peg descriptions into instance records, uploads them and
 * issues one instanced draw. Draw needs a successful Init and leaves depth, culling and blending
 * state to its caller.
 */
#include "gfx/peg_pass.h"

#include "gfx/primitive_meshes.h"
#include "gfx/shader_library.h"

namespace gfx {
namespace {

constexpr float kPegEdgeRounding = 0.22f;  // of the unit block: soft edges, flat faces
constexpr int kPegFaceSegments = 6;

// Size is applied before the turn, so it stretches the block along its own axes. With size (2, 1,
// 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still perpendicular to the stretched surface; the
// fragment shader restores its length. The floor of 1e-4 avoids dividing by a zero size.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPositionAngle;
layout(location = 3) in vec4 aSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  float c = cos(aPositionAngle.w), s = sin(aPositionAngle.w);
  mat3 turn = mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
  vWorld = aPositionAngle.xyz + turn * (aPosition * aSize.xyz);
  // Normals of a scaled mesh scale by the inverse.
  vNormal = turn * (aNormal / max(aSize.xyz, vec3(1e-4)));
  vColor = aColor;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  fragColor = vec4(ShadeSurface(vColor.rgb, n, toEye, 32.0, 0.45), 1.0);
}
)";

}  // namespace

bool PegPass::Init(std::string& error) {
  program_ = ShaderProgram::Build("peg", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  viewProjection_ = program_->Location("uViewProjection");
  camera_ = program_->Location("uCamera");
  // Attribute numbers 2 to 4 must match the layout locations in kVertex.
  mesh_.Init(MakeRoundedBox(kPegEdgeRounding, kPegFaceSegments),
             {static_cast<GLsizei>(sizeof(Instance)),
              {{2, 4, offsetof(Instance, positionAngle)},
               {3, 4, offsetof(Instance, size)},
               {4, 4, offsetof(Instance, color)}}});
  return true;
}

void PegPass::Draw(const PassInput& input) {
  {
    // The inner block ends the timer's life before the upload, so it spans only the filling of the
    // records.
    const BuildTimer timer(input.stats.buildMilliseconds);
    instances_.clear();
    for (const PegDesc& peg : input.frame.pegs) {
      instances_.push_back({glm::vec4(peg.position, glm::radians(peg.rotationZDegrees)),
                            glm::vec4(peg.size, 0.0f), peg.color});
    }
  }
  if (instances_.empty()) return;
  mesh_.UploadInstances(std::span<const Instance>(instances_));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  SetUniform(camera_, input.camera.position);
  mesh_.Draw(instances_.size(), input.stats);
}

}  // namespace gfx
