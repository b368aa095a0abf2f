#pragma once
// Lays a UTF-8 string out as glyph quads from a font atlas: lines, kerning and alignment.
// Output is in text units (the style's size), y up, with the origin at the anchor point.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "gfx/font_atlas.h"
#include "gfx/frame_desc.h"

namespace gfx {

struct GlyphQuad {
  glm::vec2 min{0.0f};    // bottom-left
  glm::vec2 max{0.0f};    // top-right
  glm::vec2 uvMin{0.0f};  // atlas coordinates of the top-left texel
  glm::vec2 uvMax{0.0f};  // and of the bottom-right one
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  glm::vec2 min{0.0f};  // extent of the lines' boxes (advance widths, ascent to descent)
  glm::vec2 max{0.0f};
  int lineCount = 0;
};

TextBlock LayoutText(const FontAtlas& font, std::string_view utf8, float size,
                     HorizontalAlign horizontal, VerticalAlign vertical);

// Code points of a UTF-8 string; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace gfx
