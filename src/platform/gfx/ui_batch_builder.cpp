/*
 * Walks the visible elements in list order and appends quads to one shared vertex and index list,
 * so later quads are drawn over earlier ones. Build resets the lists, and AppendElement then
 * decides which parts an element needs. Each part first calls UseTexture to settle the batch, then
 * fills the shared vertex fields and hands the corners to AppendQuad. That order matters because a
 * batch starts at the index count of the moment it is opened. Text and the coin's mark go through
 * the layout cache and AppendGlyphs.
 */
#include "gfx/ui_batch_builder.h"

#include <algorithm>

#include "gfx/text_layout.h"

namespace gfx {
namespace {

constexpr float kShadowDrop = 0.4f;      // shadow offset downwards, as a share of its spread
constexpr float kShadowOpacity = 0.35f;  // of the image's own opacity
// The coin's "$": this share of the coin's diameter high, in a darker shade of the coin.
constexpr float kCoinMarkSize = 0.62f;
constexpr float kCoinMarkShade = 0.55f;
constexpr std::string_view kCoinMark = "$";

// The mode travels to the shader as a float in shape.x and is rounded back to an integer there, so
// the order of UiQuadMode has to match the mode constants in the fragment shader.
float ModeValue(UiQuadMode mode) { return static_cast<float>(mode); }

UiQuadMode ImageMode(SpriteShape sprite) {
  switch (sprite) {
    case SpriteShape::RoundedRect:
      return UiQuadMode::RoundedRect;
    case SpriteShape::Circle:
      return UiQuadMode::Circle;
    case SpriteShape::Ball:
      return UiQuadMode::Ball;
    case SpriteShape::Texture:
      return UiQuadMode::Texture;
    case SpriteShape::Icon:
      return UiQuadMode::Icon;
  }
  // Reached only by a value outside the enum, which is then drawn as a flat rect.
  return UiQuadMode::RoundedRect;
}

// The square an icon is drawn in: centred in the element's rect, its side the shorter one.
glm::vec2 IconCentre(const UiElementDesc& element) { return element.position + 0.5f * element.size; }
float IconSide(const UiElementDesc& element) { return std::min(element.size.x, element.size.y); }

// Round sprites cast round shadows.
float ShadowCornerRadius(const UiElementDesc& element) {
  const bool round = element.sprite == SpriteShape::Circle || element.sprite == SpriteShape::Ball;
  return round ? 0.5f * std::min(element.size.x, element.size.y) : element.cornerRadius;
}

// Alignment counts half lengths from the start: with start 10 and length 100, steps 0, 1 and 2
// give 10, 60 and 110.
float AnchorCoordinate(float start, float length, int alignment) {
  return start + length * 0.5f * static_cast<float>(alignment);
}

int HorizontalSteps(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::Left:
      return 0;
    case HorizontalAlign::Center:
      return 1;
    case HorizontalAlign::Right:
      return 2;
  }
  return 1;
}

int VerticalSteps(VerticalAlign align) {
  switch (align) {
    case VerticalAlign::Top:
      return 0;
    case VerticalAlign::Middle:
      return 1;
    case VerticalAlign::Bottom:
      return 2;
  }
  return 1;
}

}  // namespace

void UiBatchBuilder::Build(std::span<const UiElementDesc> elements, const FontAtlas* font) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  // The cache is told of the new frame before any Layout call. Without a font no layout is asked
  // for, so this can be skipped.
  if (font != nullptr) layouts_.BeginFrame(*font);
  for (const UiElementDesc& element : elements) {
    if (element.visible) AppendElement(element, font);
  }
  // UseTexture fills in a batch's count only when it opens the next one, so the last batch is
  // closed here.
  if (!batches_.empty()) batches_.back().indexCount = indices_.size() - batches_.back().firstIndex;
}

void UiBatchBuilder::AppendElement(const UiElementDesc& element, const FontAtlas* font) {
  // A shadow and a coin mark need a visible image, but text does not: an element with a
  // transparent image or no size can still show its text.
  const bool hasImage =
      element.imageColor.a > 0.0f && element.size.x > 0.0f && element.size.y > 0.0f;
  if (hasImage && element.shadow > 0.0f) AppendShadow(element);
  if (hasImage) AppendImage(element);
  if (hasImage && font != nullptr && element.sprite == SpriteShape::Icon && element.icon == IconShape::Coin)
    AppendCoinMark(element, *font);
  if (font != nullptr && !element.text.empty()) AppendText(element, *font);
}

// Texture 0 means the quad needs none, so it joins whatever batch is open, and a batch still at 0
// takes on the first real texture asked for. Take five single quads: flat, texture 5, a glyph,
// texture 5, texture 7. The first four share one batch of 24 indices with texture 5, and the last
// opens a second batch at index 24.
void UiBatchBuilder::UseTexture(TextureId texture) {
  if (batches_.empty()) {
    batches_.push_back({0, 0, texture});
    return;
  }
  UiBatch& current = batches_.back();
  if (texture == 0 || current.texture == texture) return;
  if (current.texture == 0) {  // nothing in this batch needed a texture yet
    current.texture = texture;
    return;
  }
  current.indexCount = indices_.size() - current.firstIndex;
  batches_.push_back({indices_.size(), 0, texture});
}

void UiBatchBuilder::AppendQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                                const UiVertex& base) {
  // Indices are absolute positions in the shared vertex list, so the base is read before the four
  // corners are pushed.
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const glm::vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    UiVertex vertex = base;
    vertex.position = corners[i];
    vertex.local = locals[i];
    // Each local coordinate is 0 or 1, so the mix picks the matching atlas corner exactly.
    vertex.atlasUv = glm::mix(uvMin, uvMax, locals[i]);
    vertices_.push_back(vertex);
  }
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiBatchBuilder::AppendShadow(const UiElementDesc& element) {
  UseTexture(0);
  const float spread = element.shadow;
  const glm::vec2 drop(0.0f, spread * kShadowDrop);
  UiVertex base;
  // The quad grows by the spread on every side to leave room for the soft edge. An element of 100
  // by 40 at (20, 20) with spread 10 gives a quad of 120 by 60 from (10, 14), the extra 4 pixels
  // down being the drop.
  base.rectSize = element.size + glm::vec2(2.0f * spread);
  base.color = glm::vec4(0.0f, 0.0f, 0.0f, kShadowOpacity * element.imageColor.a);
  // The shader takes the spread off both the half size and this radius, which brings back the
  // element's own outline to measure from.
  base.shape =
      glm::vec4(ModeValue(UiQuadMode::Shadow), ShadowCornerRadius(element) + spread, 0.0f, 1.0f);
  base.extra = glm::vec4(spread, 0.0f, 0.0f, 0.0f);
  AppendQuad(element.position - glm::vec2(spread) + drop,
             element.position + element.size + glm::vec2(spread) + drop, glm::vec2(0.0f),
             glm::vec2(1.0f), base);
}

void UiBatchBuilder::AppendImage(const UiElementDesc& element) {
  const UiQuadMode mode = ImageMode(element.sprite);
  const bool textured = mode == UiQuadMode::Texture && element.texture != 0;
  UseTexture(textured ? element.texture : 0);
  UiVertex base;
  base.rectSize = element.size;
  base.color = element.imageColor;
  // A texture sprite without a texture falls back to its flat rect.
  const UiQuadMode drawn =
      mode == UiQuadMode::Texture && !textured ? UiQuadMode::RoundedRect : mode;
  base.shape = glm::vec4(ModeValue(drawn), element.cornerRadius, static_cast<float>(element.fill),
                         std::clamp(element.fillShare, 0.0f, 1.0f));
  if (drawn == UiQuadMode::Icon) {
    // Icons keep their proportions: drawn in the square inscribed in the rect.
    const float side = IconSide(element);
    base.rectSize = glm::vec2(side);
    base.extra = glm::vec4(0.0f, 0.0f, static_cast<float>(element.icon), 0.0f);
    const glm::vec2 centre = IconCentre(element);
    AppendQuad(centre - 0.5f * side, centre + 0.5f * side, glm::vec2(0.0f), glm::vec2(1.0f), base);
    return;
  }
  AppendQuad(element.position, element.position + element.size, glm::vec2(0.0f), glm::vec2(1.0f),
             base);
}

void UiBatchBuilder::AppendCoinMark(const UiElementDesc& element, const FontAtlas& font) {
  UseTexture(0);
  TextStyle style;
  // An icon rect of 40 by 60 has a side of 40, so the mark is set at size 24.8.
  style.size = kCoinMarkSize * IconSide(element);
  style.color = glm::vec4(glm::vec3(element.imageColor) * kCoinMarkShade, element.imageColor.a);
  const TextBlock& block = layouts_.Layout(font, kCoinMark, style.size, HorizontalAlign::Center, VerticalAlign::Middle);
  AppendGlyphs(block, IconCentre(element), style, font);
}

void UiBatchBuilder::AppendText(const UiElementDesc& element, const FontAtlas& font) {
  UseTexture(0);
  TextStyle style = element.textStyle;
  const glm::vec2 innerMin = element.position + element.textPadding;
  // Padding wider than the rect would give a negative size; it becomes 0, and the anchor on that
  // axis then sits at innerMin.
  const glm::vec2 innerSize = glm::max(element.size - 2.0f * element.textPadding, glm::vec2(0.0f));
  const TextBlock* block = &layouts_.Layout(font, element.text, style.size, style.horizontal, style.vertical);
  // Too big for its rect and asked to fit: the same text, smaller (a rect of no size sets no bound).
  const glm::vec2 extent = block->max - block->min;
  // One factor serves both axes so the letters keep their proportions, and the tighter axis wins.
  // An extent of 200 by 25 in an inner rect of 100 by 20 gives 0.5 and 0.8, so size 32 becomes 16.
  float fit = 1.0f;
  if (style.shrinkToFit && innerSize.x > 0.0f && extent.x > innerSize.x) fit = std::min(fit, innerSize.x / extent.x);
  if (style.shrinkToFit && innerSize.y > 0.0f && extent.y > innerSize.y) fit = std::min(fit, innerSize.y / extent.y);
  if (fit < 1.0f) {
    style.size *= fit;
    block = &layouts_.Layout(font, element.text, style.size, style.horizontal, style.vertical);
  }
  const glm::vec2 anchor(
      AnchorCoordinate(innerMin.x, innerSize.x, HorizontalSteps(style.horizontal)),
      AnchorCoordinate(innerMin.y, innerSize.y, VerticalSteps(style.vertical)));
  AppendGlyphs(*block, anchor, style, font);
}

// Quads are relative to the anchor, and the flip swaps their y bounds: with the anchor at y 100, a
// glyph from -4 to 12 covers screen y 88 to 104.
void UiBatchBuilder::AppendGlyphs(const TextBlock& block, glm::vec2 anchor, const TextStyle& style,
                                  const FontAtlas& font) {
  UiVertex base;
  base.color = style.color;
  base.outlineColor = style.outlineColor;
  base.shape = glm::vec4(ModeValue(UiQuadMode::Glyph), 0.0f, 0.0f, 1.0f);
  base.extra = glm::vec4(0.0f, font.OutlineValueShift(style.outlineWidth), 0.0f, 0.0f);
  for (const GlyphQuad& quad : block.quads) {
    // Layout y points up; screen y points down.
    const glm::vec2 topLeft(anchor.x + quad.min.x, anchor.y - quad.max.y);
    const glm::vec2 bottomRight(anchor.x + quad.max.x, anchor.y - quad.min.y);
    base.rectSize = bottomRight - topLeft;
    AppendQuad(topLeft, bottomRight, quad.uvMin, quad.uvMax, base);
  }
}

}  // namespace gfx
