/*
 * Draws the frame's balls as ray-traced spheres on camera-facing quads. Init builds the program,
 * looks up its uniforms and describes the instance layout; it must have succeeded before Draw,
 * which dereferences the program. Draw rebuilds the instance list from the frame, uploads it and
 * issues one instanced draw. The vertex shader only has to cover each ball's outline, while the
 * fragment shader finds the surface point, its shading and its depth.
 */
#include "gfx/ball_pass.h"

#include "gfx/primitive_meshes.h"
#include "gfx/shader_library.h"

namespace gfx {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aCorner;  // unit quad corner, -1 to 1
layout(location = 2) in vec4 aCenterRadius;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorld;
flat out vec4 vCenterRadius;
flat out vec4 vColor;
// A sphere off the view axis projects to an ellipse up to ~1.2 radii long at the corners of
// a 60-degree view; the quad is made larger than that so it always covers the silhouette.
const float kQuadScale = 1.4;
void main() {
  vec3 offset = (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterRadius.w * kQuadScale;
  vWorld = aCenterRadius.xyz + offset;
  vCenterRadius = aCenterRadius;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Solves the ray-sphere hit from the ray's closest approach to the centre. With the camera at the
// origin, a ball of radius 1 at (0, 0, 10) and a ray along +z, along is -10, miss is 0 and inside
// is 1, so the hit lies at distance 10 - 1 = 9. Coverage falls from 1 to 0 over about one pixel
// around the outline. The depth comes from the hit rather than the flat quad, so touching balls
// intersect along the right curve.
constexpr const char* kFragment = R"(
in vec3 vWorld;
flat in vec4 vCenterRadius;
flat in vec4 vColor;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
  vec3 center = vCenterRadius.xyz;
  float radius = vCenterRadius.w;
  vec3 ray = normalize(vWorld - uCamera);
  vec3 fromCenter = uCamera - center;
  float along = dot(fromCenter, ray);
  // Distance from the sphere's centre to the ray, and the pixel's share inside the outline.
  float missSquared = max(dot(fromCenter, fromCenter) - along * along, 0.0);
  float miss = sqrt(missSquared);
  float edge = (radius - miss) / max(fwidth(miss), 1e-6);
  float coverage = clamp(edge + 0.5, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  float inside = sqrt(max(radius * radius - missSquared, 0.0));
  vec3 hit = uCamera + ray * (-along - inside);
  vec3 n = normalize(hit - center);
  vec3 toEye = -ray;
  vec3 color = ShadeSurface(vColor.rgb, n, toEye, 48.0, 0.55);
  // Darker silhouettes keep neighbouring balls of one colour apart in a pile.
  color *= mix(0.72, 1.0, sqrt(max(dot(n, toEye), 0.0)));
  vec4 clip = uViewProjection * vec4(hit, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
  fragColor = vec4(color, coverage);
}
)";
}  // namespace

bool BallPass::Init(std::string& error) {
  program_ = ShaderProgram::Build("ball", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  viewProjection_ = program_->Location("uViewProjection");
  camera_ = program_->Location("uCamera");
  cameraRight_ = program_->Location("uCameraRight");
  cameraUp_ = program_->Location("uCameraUp");
  // Locations 2 and 3, four floats each, must match the vertex shader's inputs and the fields of
  // Instance.
  quad_.Init(MakeQuad(),
             {static_cast<GLsizei>(sizeof(Instance)),
              {{2, 4, offsetof(Instance, centerRadius)}, {3, 4, offsetof(Instance, color)}}});
  return true;
}

void BallPass::Draw(const PassInput& input) {
  {
    // The inner scope stops the timer before the upload and draw, so only the list building is
    // timed.
    const BuildTimer timer(input.stats.buildMilliseconds);
    instances_.clear();
    for (const BallDesc& ball : input.frame.balls) {
      instances_.push_back({glm::vec4(ball.position, ball.radius), ball.color});
    }
  }
  if (instances_.empty()) return;
  quad_.UploadInstances(std::span<const Instance>(instances_));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  SetUniform(camera_, input.camera.position);
  SetUniform(cameraRight_, input.camera.right);
  SetUniform(cameraUp_, input.camera.up);
  // Turns the shader's alpha into a sample mask for soft outlines. It is global GL state, so it is
  // switched off again after the draw to keep it from affecting later passes.
  glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  quad_.Draw(instances_.size(), input.stats);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

}  // namespace gfx
