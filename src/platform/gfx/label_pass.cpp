/*
 * Draws the frame's world-space labels as one mesh of glyph quads. Init must succeed before Draw,
 * which empties the vertex and index arrays, has AppendLabel add the quads of each label, then
 * uploads everything and issues a single draw call. Colours and outline travel with each vertex,
 * so labels of different styles share that call. Blend and depth state are not set here and stay
 * as the caller left them.
 */
#include "gfx/label_pass.h"

#include "gfx/shader_library.h"
#include "gfx/text_layout.h"

namespace gfx {
namespace {

// The locations must match the layout given to mesh_.Init. Positions arrive in world space, so
// only the view-projection is applied.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in float aOutlineShift;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
out float vOutlineShift;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vOutlineShift = aOutlineShift;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
in float vOutlineShift;
uniform sampler2D uAtlas;
uniform float uEdge;
out vec4 fragColor;
void main() {
  float value = texture(uAtlas, vUv).r;
  fragColor = SdfText(value, uEdge, vColor, vOutlineColor, vOutlineShift);
}
)";

}  // namespace

bool LabelPass::Init(std::string& error) {
  program_ = ShaderProgram::Build("label", VertexShaderSource(kVertex),
                                  FragmentShaderSource(kFragment), error);
  if (!program_) return false;
  // Uniform locations are looked up once here and reused by each Draw.
  viewProjection_ = program_->Location("uViewProjection");
  atlas_ = program_->Location("uAtlas");
  edge_ = program_->Location("uEdge");
  mesh_.Init({static_cast<GLsizei>(sizeof(Vertex)),
              {{0, 3, offsetof(Vertex, position)},
               {1, 2, offsetof(Vertex, uv)},
               {2, 4, offsetof(Vertex, color)},
               {3, 4, offsetof(Vertex, outlineColor)},
               {4, 1, offsetof(Vertex, outlineShift)}}});
  return true;
}

void LabelPass::AppendLabel(const LabelDesc& label, const CameraMatrices& camera,
                            const FontAtlas& font) {
  const TextStyle& style = label.style;
  const TextBlock& block =
      layouts_.Layout(font, label.text, style.size, style.horizontal, style.vertical);
  // Normalising keeps the matrix a pure rotation, so an unnormalised quaternion cannot stretch the
  // text. Its columns 0 and 1 are the label's local x and y axes in world space.
  const glm::mat3 turn = glm::mat3_cast(glm::normalize(label.rotation));
  const glm::vec3 right = label.faceCamera ? camera.right : turn[0];
  const glm::vec3 up = label.faceCamera ? camera.up : turn[1];
  const float outlineShift = font.OutlineValueShift(style.outlineWidth);
  const auto at = [&](float x, float y) { return label.position + right * x + up * y; };
  for (const GlyphQuad& quad : block.quads) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const auto vertex = [&](float x, float y, float u, float v) {
      vertices_.push_back(
          {at(x, y), glm::vec2(u, v), style.color, style.outlineColor, outlineShift});
    };
    // Corners run top left, top right, bottom right, bottom left. Quad y points up while v grows
    // downwards in the atlas, so max.y pairs with uvMin.y.
    vertex(quad.min.x, quad.max.y, quad.uvMin.x, quad.uvMin.y);
    vertex(quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMin.y);
    vertex(quad.max.x, quad.min.y, quad.uvMax.x, quad.uvMax.y);
    vertex(quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMax.y);
    // Two triangles share the diagonal: a quad whose first vertex is 8 adds 8, 9, 10 and 8, 10,
    // 11.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
}

void LabelPass::Draw(const PassInput& input, const TextResources& text) {
  if (!text.Available() || input.frame.labels.empty()) return;
  {
    // The inner scope stops the timer before the upload, so GL work stays out of the build time.
    const BuildTimer timer(input.stats.buildMilliseconds);
    vertices_.clear();
    indices_.clear();
    layouts_.BeginFrame(*text.font);
    for (const LabelDesc& label : input.frame.labels) AppendLabel(label, input.camera, *text.font);
  }
  // Labels can be present and still yield no quads; then no GL state is touched.
  if (indices_.empty()) return;
  mesh_.Upload(std::span<const Vertex>(vertices_), std::span<const std::uint32_t>(indices_));
  program_->Use();
  SetUniform(viewProjection_, input.camera.viewProjection);
  SetUniform(edge_, FontAtlas::kEdgeValue);
  // The sampler reads texture unit 0, the unit the atlas is bound to just below.
  SetUniform(atlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, text.atlasTexture);
  mesh_.Draw(input.stats);
}

}  // namespace gfx
