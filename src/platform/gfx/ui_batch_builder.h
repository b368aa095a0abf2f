#pragma once
// Turns the screen elements into quads for one interface shader: shadows, images (flat,
// round, shaded ball, texture or icon, with fill) and distance-field text, in list order; text
// that asks to fit and is too big for its element is set smaller until it fits. Runs of
// elements that need the same texture share a batch, so a typical screen is one draw.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "gfx/font_atlas.h"
#include "gfx/frame_desc.h"
#include "gfx/text_layout.h"

namespace gfx {

// How the interface shader colours a quad.
enum class UiQuadMode : std::uint8_t { RoundedRect, Circle, Ball, Texture, Glyph, Shadow, Icon };

struct UiVertex {
  glm::vec2 position{0.0f};  // pixels, origin top-left
  glm::vec2 local{0.0f};     // 0..1 across the element's rect, y down
  glm::vec2 rectSize{0.0f};  // pixels
  glm::vec2 atlasUv{0.0f};
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f};
  glm::vec4 shape{0.0f};  // mode, corner radius, fill mode, fill amount
  glm::vec4 extra{0.0f};  // shadow softness, outline shift, icon shape, unused
};

struct UiBatch {
  std::size_t firstIndex = 0;
  std::size_t indexCount = 0;
  TextureId texture = 0;  // bound for Texture quads; 0 when the batch has none
};

class UiBatchBuilder {
 public:
  // font may be null: text is then left out.
  void Build(std::span<const UiElementDesc> elements, const FontAtlas* font);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }

 private:
  void AppendElement(const UiElementDesc& element, const FontAtlas* font);
  void AppendShadow(const UiElementDesc& element);
  void AppendImage(const UiElementDesc& element);
  void AppendText(const UiElementDesc& element, const FontAtlas& font);
  // The "$" stamped on a coin icon.
  void AppendCoinMark(const UiElementDesc& element, const FontAtlas& font);
  void AppendGlyphs(const TextBlock& block, glm::vec2 anchor, const TextStyle& style, const FontAtlas& font);
  // Quad from top-left `min` to bottom-right `max`; `base` carries the shared fields.
  void AppendQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                  const UiVertex& base);
  void UseTexture(TextureId texture);

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiBatch> batches_;
  TextLayoutCache layouts_;
};

}  // namespace gfx
