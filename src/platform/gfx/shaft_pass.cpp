/*
 * Paints the shaft behind the scene with one screen-covering triangle and no vertex data. Init
 * builds the program once and looks up its uniform locations; Draw then sends the camera and the
 * frame's shaft description and issues three vertices. All geometry is found in the fragment
 * shader, which intersects the view ray with the walls and shades the point it hits. Draw
 * dereferences program_, so Init must have returned true first.
 */
#include "gfx/shaft_pass.h"

#include <algorithm>
#include <string>
#include <glm/gtc/matrix_inverse.hpp>

#include "gfx/shader_library.h"

namespace gfx {
namespace {

constexpr float kMinMetersToDeepest = 1.0f;  // guards the palette's divisor
constexpr float kMinBandSpacing = 0.05f;     // guards the band frequency's divisor

// The fog's shade as the shader reads it, from the one the page around the canvas uses too.
std::string FarWallShadeLine() { return "const float kFarWallShade = " + std::to_string(kFarWallShade) + ";\n"; }

// The corners come from the bits of gl_VertexID: id 1 gives (1 << 2) - 1 = 3 in x, id 2 gives (2
// << 1) - 1 = 3 in y, and the other coordinates are -1. z and w of 1 put the triangle on the far
// plane.
constexpr const char* kVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ray starts on the near plane and must head towards +z; the 1e-4 floor keeps the back wall's
// divisor positive. The nearer wall wins: with half width 4, origin x 0 and ray.x 0.5, the side
// wall is at t = 8 and beats a back wall at t = 11. Lamps sit mid-interval: a band spacing of 2
// spaces them 6 apart, so a hit at y = 7 uses the lamp at y = 9. The factor side keeps their glow
// off the back wall, and fog starts beyond t = 8.
constexpr const char* kFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec4 uWalls;    // half width, back wall z, band spacing, unused
uniform vec4 uPalette;  // depth in metres, metres to the deepest palette, unused, unused
uniform vec3 uTopColor;
uniform vec3 uDeepColor;
uniform vec4 uLampColor;
out vec4 fragColor;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float ValueNoise(vec2 p) {
  vec2 cell = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = Hash(cell), b = Hash(cell + vec2(1.0, 0.0));
  float c = Hash(cell + vec2(0.0, 1.0)), d = Hash(cell + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

vec3 WorldAt(float ndcZ) {
  vec4 p = uInverseViewProjection * vec4(vNdc, ndcZ, 1.0);
  return p.xyz / p.w;
}

// How far towards the deep palette the shaft is at world height y (deeper is further down).
float DeepShare(float y) {
  float depth = uPalette.x + max(uCamera.y - y, -4.0) * 0.6;
  return smoothstep(0.0, 1.0, clamp(depth / uPalette.y, 0.0, 1.0));
}

void main() {
  vec3 origin = WorldAt(-1.0);
  vec3 ray = normalize(WorldAt(1.0) - origin);
  float halfWidth = uWalls.x;
  float hitT = (uWalls.y - origin.z) / max(ray.z, 1e-4);
  float side = 0.0;  // 0 back wall, 1 side wall
  if (abs(ray.x) > 1e-5) {
    float sideT = (sign(ray.x) * halfWidth - origin.x) / ray.x;
    if (sideT > 0.0 && sideT < hitT) { hitT = sideT; side = 1.0; }
  }
  vec3 hit = origin + ray * hitT;

  float deep = DeepShare(hit.y);
  vec3 base = mix(uTopColor, uDeepColor, deep);
  // Rock strata: bands of slightly different shade split by dark seams, with grain.
  float bandCoord = hit.y / uWalls.z;
  float band = floor(bandCoord);
  float inBand = fract(bandCoord);
  float seam = smoothstep(0.0, 0.05, inBand) * smoothstep(1.0, 0.93, inBand);
  float across = mix(hit.x, hit.z, side);
  float grain = ValueNoise(vec2(across * 2.2, hit.y * 5.0)) * 0.5 +
                ValueNoise(vec2(across * 7.0, hit.y * 13.0)) * 0.25;
  float shade = 0.78 + 0.3 * Hash(vec2(band, 7.0)) + 0.18 * (grain - 0.37);
  vec3 rock = base * shade * mix(0.5, 1.0, seam);
  rock *= mix(1.0, 0.62, side);  // side walls catch less light

  // Lamps on the side walls level with the ropes, one every few bands.
  float lampSpacing = uWalls.z * 3.0;
  float lampY = (floor(hit.y / lampSpacing) + 0.5) * lampSpacing;
  vec3 lamp = vec3(sign(hit.x) * halfWidth, lampY, 1.5);
  float lampDistance = length(hit - lamp);
  float glow = side * (exp(-lampDistance * lampDistance * 40.0) * 1.6 +
                       exp(-lampDistance * 1.6) * 0.35);
  rock += uLampColor.rgb * uLampColor.a * glow;

  // Distance fog towards a darker palette colour, and a soft vignette.
  float fog = 1.0 - exp(-max(hitT - 8.0, 0.0) * 0.08);
  vec3 color = mix(rock, base * kFarWallShade, fog);
  // Daylight from the mouth of the shaft, fading as the player goes deeper.
  float daylight = (1.0 - deep) * smoothstep(-0.3, 1.0, vNdc.y) * (1.0 - 0.6 * abs(vNdc.x));
  color += uTopColor * daylight * 0.35;
  float vignette = 1.0 - 0.35 * dot(vNdc * vec2(0.9, 0.6), vNdc * vec2(0.9, 0.6));
  fragColor = vec4(color * vignette, 1.0);
}
)";

}  // namespace

bool ShaftPass::Init(std::string& error) {
  // The constant's line goes in front of the fragment body because GLSL needs kFarWallShade
  // declared before main reads it.
  program_ = ShaderProgram::Build("shaft", VertexShaderSource(kVertex),
                                  FragmentShaderSource(FarWallShadeLine() + kFragment), error);
  if (!program_) return false;
  emptyVertexArray_ = MakeVertexArray();
  // Locations stay fixed for a linked program, so one lookup is enough. A uniform the GLSL
  // compiler dropped gives -1, which glUniform calls ignore.
  inverseViewProjection_ = program_->Location("uInverseViewProjection");
  camera_ = program_->Location("uCamera");
  walls_ = program_->Location("uWalls");
  palette_ = program_->Location("uPalette");
  topColor_ = program_->Location("uTopColor");
  deepColor_ = program_->Location("uDeepColor");
  lampColor_ = program_->Location("uLampColor");
  return true;
}

void ShaftPass::Draw(const PassInput& input) {
  const ShaftDesc& shaft = input.frame.shaft;
  // The background must cover whatever is on screen and leave the depth buffer untouched, or
  // geometry drawn after it could be hidden. These states are still set on return, so a pass that
  // needs depth, blending or culling has to enable it itself.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_->Use();
  // Inverted once here instead of per pixel; the shader uses it to take points on the near and far
  // planes back to world space.
  SetUniform(inverseViewProjection_, glm::inverse(input.camera.viewProjection));
  SetUniform(camera_, input.camera.position);
  // A band spacing of 0 goes out as 0.05, which keeps both the band coordinate and the lamp
  // spacing derived from it finite.
  SetUniform(walls_, glm::vec4(shaft.halfWidth, shaft.backWallZ,
                               std::max(shaft.bandSpacing, kMinBandSpacing), 0.0f));
  SetUniform(palette_, glm::vec4(shaft.depthMeters,
                                 std::max(shaft.metersToDeepest, kMinMetersToDeepest), 0.0f, 0.0f));
  SetUniform(topColor_, glm::vec3(shaft.topColor));
  SetUniform(deepColor_, glm::vec3(shaft.deepColor));
  // The lamp colour keeps its fourth component, which the shader uses as the strength of the glow.
  SetUniform(lampColor_, shaft.lampColor);
  glBindVertexArray(emptyVertexArray_.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++input.stats.drawCalls;
  ++input.stats.triangles;
}

}  // namespace gfx
