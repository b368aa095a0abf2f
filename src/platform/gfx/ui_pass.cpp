/*
 * Draws the whole interface with one shader program and one streamed mesh. Init builds the
 * program, looks up its uniforms and describes the vertex layout; it has to succeed before Draw,
 * which uses the program without checking for it. Draw has the builder turn the frame's elements
 * into vertices, indices and batches, uploads them once, then issues one range per batch in order.
 * The glyph atlas stays on texture unit 0 throughout while unit 1 changes per batch, which is why
 * text can share a batch with any texture.
 */
#include "gfx/ui_pass.h"

#include "gfx/shader_library.h"
#include "gfx/ui_icon_shader.h"

namespace gfx {
namespace {

// The attribute locations must match the table in Init. Pixels become clip coordinates with y
// flipped, since pixel y points down: in a viewport of 800 by 600, (200, 150) becomes (-0.5, 0.5).
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aRectSize;
layout(location = 3) in vec2 aAtlasUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutlineColor;
layout(location = 6) in vec4 aShape;
layout(location = 7) in vec4 aExtra;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vRectSize;
out vec2 vAtlasUv;
out vec4 vColor;
out vec4 vOutlineColor;
out vec4 vShape;
out vec4 vExtra;
void main() {
  vLocal = aLocal;
  vRectSize = aRectSize;
  vAtlasUv = aAtlasUv;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vShape = aShape;
  vExtra = aExtra;
  vec2 ndc = vec2(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Glyphs, icons and shadows return early, so the fill applies only to the other modes. A
// horizontal fill of 0.25 on a rect 200 wide ends at pixel 50, with a ramp one pixel wide; a
// vertical one rises from the bottom. In the radial fill three o'clock is turn 0.25 and nine
// o'clock 0.75. A shadow with spread 10 is full from 5 pixels inside the outline and gone 10
// pixels outside, where its quad ends. Premultiply scales the colour by alpha, so the blend state
// must not multiply by alpha again.
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec2 vRectSize;
in vec2 vAtlasUv;
in vec4 vColor;
in vec4 vOutlineColor;
in vec4 vShape;   // mode, corner radius, fill mode, fill amount
in vec4 vExtra;   // shadow spread, outline shift, icon shape
uniform sampler2D uAtlas;
uniform sampler2D uTexture;
uniform float uEdge;
out vec4 fragColor;

const int kRoundedRect = 0;
const int kCircle = 1;
const int kBall = 2;
const int kTexture = 3;
const int kGlyph = 4;
const int kShadow = 5;
const int kIcon = 6;

float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
  radius = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Share of this pixel inside the filled part (fill modes: none, horizontal, vertical, radial).
float FillCoverage(vec2 p, int mode, float amount) {
  if (mode == 0 || amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  if (mode == 1) return clamp((amount - vLocal.x) * vRectSize.x + 0.5, 0.0, 1.0);
  if (mode == 2) return clamp((amount - (1.0 - vLocal.y)) * vRectSize.y + 0.5, 0.0, 1.0);
  // Radial: clockwise from twelve o'clock (screen y points down).
  float turn = fract(atan(p.x, -p.y) / 6.2831853 + 1.0);
  return clamp((amount - turn) * 6.2831853 * length(p) + 0.5, 0.0, 1.0);
}

vec4 Premultiply(vec3 rgb, float alpha) { return vec4(rgb * alpha, alpha); }

vec3 BallShading(vec2 p, float radius) {
  vec2 xy = vec2(p.x, -p.y) / radius;
  vec3 n = vec3(xy, -sqrt(max(0.0, 1.0 - dot(xy, xy))));
  vec3 toEye = vec3(0.0, 0.0, -1.0);
  vec3 color = ShadeSurface(vColor.rgb, n, toEye, 48.0, 0.55);
  return color * mix(0.55, 1.0, sqrt(max(-n.z, 0.0)));
}

void main() {
  int mode = int(vShape.x + 0.5);
  if (mode == kGlyph) {
    fragColor = SdfText(texture(uAtlas, vAtlasUv).r, uEdge, vColor, vOutlineColor, vExtra.y);
    return;
  }
  if (mode == kIcon) {
    vec2 icon = IconPixel(int(vExtra.z + 0.5), (vLocal - 0.5) * 2.0);
    fragColor = Premultiply(vColor.rgb * icon.x, vColor.a * icon.y);
    return;
  }
  vec2 halfSize = 0.5 * vRectSize;
  vec2 p = (vLocal - 0.5) * vRectSize;
  if (mode == kShadow) {
    float spread = max(vExtra.x, 1.0);
    float d = RoundedBoxDistance(p, halfSize - spread, vShape.y - spread);
    fragColor = Premultiply(vColor.rgb, vColor.a * (1.0 - smoothstep(-spread * 0.5, spread, d)));
    return;
  }
  float radius = min(halfSize.x, halfSize.y);
  bool round = mode == kCircle || mode == kBall;
  float d = round ? length(p) - radius : RoundedBoxDistance(p, halfSize, vShape.y);
  float alpha = vColor.a * Coverage(d) * FillCoverage(p, int(vShape.z + 0.5), vShape.w);
  vec3 rgb = vColor.rgb;
  if (mode == kBall) rgb = BallShading(p, radius);
  if (mode == kTexture) {
    vec4 texel = texture(uTexture, vLocal);
    rgb *= texel.rgb;
    alpha *= texel.a;
  }
  fragColor = Premultiply(rgb, alpha);
}
)";

}  // namespace

bool UiPass::Init(std::string& error) {
  // GLSL needs functions declared before they are used, so the icon functions come ahead of the
  // main fragment source.
  program_ = ShaderProgram::Build("ui", VertexShaderSource(kVertex),
                                  FragmentShaderSource(std::string(kUiIconFunctions) + kFragment), error);
  if (!program_) return false;
  viewport_ = program_->Location("uViewport");
  atlas_ = program_->Location("uAtlas");
  texture_ = program_->Location("uTexture");
  edge_ = program_->Location("uEdge");
  // Each entry gives the attribute location, its number of floats and its byte offset. A change to
  // UiVertex has to be carried over here and to the vertex shader's inputs.
  mesh_.Init({static_cast<GLsizei>(sizeof(UiVertex)),
              {{0, 2, offsetof(UiVertex, position)},
               {1, 2, offsetof(UiVertex, local)},
               {2, 2, offsetof(UiVertex, rectSize)},
               {3, 2, offsetof(UiVertex, atlasUv)},
               {4, 4, offsetof(UiVertex, color)},
               {5, 4, offsetof(UiVertex, outlineColor)},
               {6, 4, offsetof(UiVertex, shape)},
               {7, 4, offsetof(UiVertex, extra)}}});
  return true;
}

void UiPass::Draw(const PassInput& input, const TextResources& text,
                  const TextureLookup& textures) {
  {
    // The inner block ends the timer's life right after the build, so upload and drawing stay
    // outside it.
    const BuildTimer timer(input.stats.buildMilliseconds);
    builder_.Build(input.frame.ui, text.Available() ? text.font : nullptr);
  }
  // With nothing to show, no GL state is touched.
  if (builder_.Indices().empty()) return;
  mesh_.Upload(std::span<const UiVertex>(builder_.Vertices()),
               std::span<const std::uint32_t>(builder_.Indices()));
  program_->Use();
  SetUniform(viewport_, input.viewport);
  SetUniform(edge_, FontAtlas::kEdgeValue);
  SetUniform(atlas_, 0);
  SetUniform(texture_, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, text.atlasTexture);
  for (const UiBatch& batch : builder_.Batches()) {
    glActiveTexture(GL_TEXTURE1);
    // A batch with texture 0 holds no Texture quads, so nothing samples this unit and the lookup
    // is not asked.
    glBindTexture(GL_TEXTURE_2D, batch.texture != 0 ? textures(batch.texture) : 0);
    mesh_.DrawRange(batch.firstIndex, batch.indexCount, input.stats);
  }
  // Leaves unit 0 active, as GL starts out, so a later bind does not land on unit 1 by accident.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace gfx
