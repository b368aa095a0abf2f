/*
 * Draws tear bursts as spinning camera-facing quads, some of them glowing flashes. Draw asks the
 * simulation for the particles of each burst at its current age, flattens them into one instance
 * list and draws that list in a single call. Both kinds of particle share one program, and the
 * flash value picks the branch in the fragment shader. Init must have succeeded before Draw is
 * called.
 */
#include "gfx/burst_pass.h"

#include "gfx/primitive_meshes.h"
#include "gfx/shader_library.h"

namespace gfx {
namespace {

// Corners run from -1 to 1, so the factor 0.5 makes the size a full edge length. Only the corner's
// world offset is turned by the spin; vLocal stays unturned, so the shading rotates with the
// shred.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aCorner;  // quad corner in x-y, from -1 to 1
layout(location = 2) in vec4 aPositionSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aSpin;
layout(location = 5) in float aFlash;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCamera;
out vec2 vLocal;
out vec4 vColor;
flat out float vFlash;
void main() {
  float c = cos(aSpin), s = sin(aSpin);
  vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  // The flash stands a little towards the camera, so what hangs at the tear does not hide it.
  vec3 centre = aPositionSize.xyz + normalize(uCamera - aPositionSize.xyz) * (0.4 * aPositionSize.w * aFlash);
  vec3 world = centre + (uCameraRight * turned.x + uCameraUp * turned.y) * (0.5 * aPositionSize.w);
  vLocal = aCorner.xy;
  vColor = aColor;
  vFlash = aFlash;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Both branches output colour already multiplied by alpha, which calls for a blend that does not
// multiply by alpha again. At the flash's centre glow and core are both 1, giving pure white at
// full alpha; at r2 = 0.25 glow is about 0.37 and core about 0.004, so alpha is about 0.67 of the
// incoming one. A shred's brightness factor runs from 1.30 at its upper left corner to 0.80 at its
// lower right.
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in float vFlash;
out vec4 fragColor;
void main() {
  if (vFlash > 0.5) {
    // The flash: a white-hot core in a glow of the rope's colour, soft to its edge.
    float r2 = dot(vLocal, vLocal);
    float glow = exp(-r2 * 4.0) * (1.0 - smoothstep(0.7, 1.0, r2));
    float core = exp(-r2 * 22.0);
    vec3 flash = mix(vColor.rgb, vec3(1.0), 0.5 + 0.5 * core);
    float a = vColor.a * clamp(1.8 * glow + core, 0.0, 1.0);
    fragColor = vec4(flash * a, a);
    return;
  }
  // A fragment with softened corners and a lighter face, like a shred of rope.
  float edge = max(abs(vLocal.x), abs(vLocal.y));
  float alpha = vColor.a * (1.0 - smoothstep(0.75, 1.0, edge));
  vec3 color = vColor.rgb * (1.05 + 0.25 * (vLocal.y - vLocal.x) * 0.5);
  fragColor = vec4(color * alpha, alpha);
}
)";
}  // namespace

bool BurstPass::Init(std::string& error) {
  program_ = ShaderProgram::Build("burst", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  viewProjection_ = program_->Location("uViewProjection");
  cameraRight_ = program_->Location("uCameraRight");
  cameraUp_ = program_->Location("uCameraUp");
  camera_ = program_->Location("uCamera");
  // Offsets and component counts must stay in step with Instance and with shader locations 2 to 5.
  quad_.Init(MakeQuad(), {static_cast<GLsizei>(sizeof(Instance)),
                          {{2, 4, offsetof(Instance, positionSize)},
                           {3, 4, offsetof(Instance, color)},
                           {4, 1, offsetof(Instance, spin)},
                           {5, 1, offsetof(Instance, flash)}}});
  return true;
}

void BurstPass::Draw(const PassInput& input) {
  {
    const BuildTimer timer(input.stats.buildMilliseconds);
    instances_.clear();
    for (const BurstDesc& burst : input.frame.bursts) {
      // AppendBurstParticles adds to the vector, so without this clear the particles of earlier
      // bursts would be emitted again.
      particles_.clear();
      AppendBurstParticles(burst, particles_);
      for (const BurstParticle& p : particles_) {
        // p.alpha already contains the burst colour's alpha, so it replaces that alpha instead of
        // multiplying it.
        instances_.push_back(
            {glm::vec4(p.position, p.size), glm::vec4(glm::vec3(burst.color), p.alpha), p.spin, p.flash ? 1.0f : 0.0f});
      }
    }
  }
  if (instances_.empty()) return;
  quad_.UploadInstances(std::span<const Instance>(instances_));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  SetUniform(cameraRight_, input.camera.right);
  SetUniform(cameraUp_, input.camera.up);
  SetUniform(camera_, input.camera.position);
  quad_.Draw(instances_.size(), input.stats);
}

}  // namespace gfx
