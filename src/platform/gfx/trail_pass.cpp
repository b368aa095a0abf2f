/*
 * Draws the frame's trails as soft ribbons in a single mesh. Each Draw rebuilds the ribbons on the
 * CPU for the current camera position, uploads them and draws them with the program that Init
 * built, so Init must have succeeded first.
 */
#include "gfx/trail_pass.h"

#include "gfx/shader_library.h"

namespace gfx {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAcross;
uniform mat4 uViewProjection;
out vec4 vColor;
out float vAcross;
void main() {
  vColor = aColor;
  vAcross = aAcross;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With vAcross at 0.5 the alpha factor is 0.75, and at 1 or -1 it reaches 0.
constexpr const char* kFragment = R"(
in vec4 vColor;
in float vAcross;
out vec4 fragColor;
void main() {
  // Soft towards the edges: a line of light, not a strip of paint.
  float alpha = vColor.a * (1.0 - vAcross * vAcross);
  fragColor = vec4(vColor.rgb * alpha, alpha);  // premultiplied
}
)";

}  // namespace

bool TrailPass::Init(std::string& error) {
  program_ = ShaderProgram::Build("trail", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  viewProjection_ = program_->Location("uViewProjection");
  // Each entry gives location, component count and offset, and must match the layout locations in
  // kVertex.
  mesh_.Init({static_cast<GLsizei>(sizeof(RibbonVertex)),
              {{0, 3, offsetof(RibbonVertex, position)},
               {1, 4, offsetof(RibbonVertex, color)},
               {2, 1, offsetof(RibbonVertex, across)}}});
  return true;
}

void TrailPass::Draw(const PassInput& input) {
  {
    // The inner block ends the timer's life before the upload, so building alone is measured.
    const BuildTimer timer(input.stats.buildMilliseconds);
    ribbons_.Clear();
    for (const TrailDesc& trail : input.frame.trails) {
      AppendTrailRibbon(trail, input.camera.position, ribbons_);
    }
  }
  // With no indices there is nothing to upload or draw, and the current program is left alone.
  if (ribbons_.indices.empty()) return;
  mesh_.Upload(std::span<const RibbonVertex>(ribbons_.vertices),
               std::span<const std::uint32_t>(ribbons_.indices));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  mesh_.Draw(input.stats);
}

}  // namespace gfx
