#pragma once
// Lays a UTF-8 string out as glyph quads from a font atlas: lines, kerning and alignment.
// Output is in text units (the style's size), y up, with the origin at the anchor point.
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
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

// LayoutText for text drawn frame after frame: a layout depends on nothing but the font and the
// arguments, so the blocks laid out in one frame are kept for the next. Blocks not asked for
// between two BeginFrame calls are dropped; a new font drops them all.
class TextLayoutCache {
 public:
  void BeginFrame(const FontAtlas& font);
  // Valid until the next call.
  const TextBlock& Layout(const FontAtlas& font, std::string_view utf8, float size,
                          HorizontalAlign horizontal, VerticalAlign vertical);
  std::size_t Size() const { return blocks_.size(); }

 private:
  struct Key {
    std::string text;
    float size = 0.0f;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    TextBlock block;
    bool used = false;
  };

  const FontAtlas* font_ = nullptr;
  std::unordered_map<Key, Entry, KeyHash> blocks_;
  Key probe_;  // reused for lookups
};

// Code points of a UTF-8 string; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace gfx
