/*
 * Turns a UTF-8 string into positioned glyph quads and caches the results. LayoutText decodes the
 * bytes, splits the code points into lines measured in baked pixels, then scales them to the
 * wanted size and places each line's pen by the alignment. TextLayoutCache stores finished blocks
 * by text, size and alignment for one font at a time. Its used flags, set by Layout and cleared by
 * BeginFrame, decide which blocks live on, so BeginFrame belongs once at the start of a frame.
 */
#include "gfx/text_layout.h"

#include <algorithm>
#include <functional>
#include <string>

namespace gfx {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
int SequenceLength(unsigned char lead) {
  // The lead byte's high bits give the length: 0xE2 & 0xF0 is 0xE0, so three bytes. Continuation
  // bytes (0x80 to 0xBF) and 0xF8 upwards match no case.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

struct Line {
  std::u32string codes;
  float width = 0.0f;  // baked pixels
};

// Kerning counts between neighbours and not after the last glyph. AppendLineQuads moves its pen by
// the same sums, and the two must agree or centred and right-aligned lines shift.
float LineWidth(const FontAtlas& font, const std::u32string& codes) {
  float width = 0.0f;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    width += font.Glyph(codes[i]).advance;
    if (i + 1 < codes.size()) width += font.Kerning(codes[i], codes[i + 1]);
  }
  return width;
}

std::vector<Line> SplitLines(const FontAtlas& font, const std::u32string& text) {
  // Starting with one line means the result is never empty, which LayoutText relies on when it
  // subtracts 1 from the count. "a\n" gives two lines, the second empty with width 0.
  std::vector<Line> lines(1);
  for (char32_t code : text) {
    if (code == U'\n') {
      lines.emplace_back();
    } else if (code != U'\r') {
      lines.back().codes.push_back(code);
    }
  }
  for (Line& line : lines) line.width = LineWidth(font, line.codes);
  return lines;
}

float AlignedStart(HorizontalAlign align, float width) {
  switch (align) {
    case HorizontalAlign::Left:
      return 0.0f;
    case HorizontalAlign::Center:
      return -0.5f * width;
    case HorizontalAlign::Right:
      return -width;
  }
  return 0.0f;
}

// Baseline of the first line, measured down from the top of the block.
float FirstBaselineOffset(VerticalAlign align, float ascent, float blockHeight) {
  // The anchor is y = 0 with y up. For ascent 8 and block height 20, Top gives -8 (block from -20
  // to 0), Middle gives 2 (-10 to 10) and Bottom gives 12 (0 to 20).
  switch (align) {
    case VerticalAlign::Top:
      return -ascent;
    case VerticalAlign::Middle:
      return 0.5f * blockHeight - ascent;
    case VerticalAlign::Bottom:
      return blockHeight - ascent;
  }
  return -ascent;
}

void AppendLineQuads(const FontAtlas& font, const Line& line, glm::vec2 pen, float scale,
                     std::vector<GlyphQuad>& quads) {
  for (std::size_t i = 0; i < line.codes.size(); ++i) {
    const GlyphInfo& glyph = font.Glyph(line.codes[i]);
    // A glyph without area gets no quad but still moves the pen below.
    if (glyph.size.x > 0.0f && glyph.size.y > 0.0f) {
      // Glyph offsets point down from the baseline; the layout's y points up.
      const glm::vec2 topLeft(pen.x + glyph.offset.x * scale, pen.y - glyph.offset.y * scale);
      quads.push_back({glm::vec2(topLeft.x, topLeft.y - glyph.size.y * scale),
                       glm::vec2(topLeft.x + glyph.size.x * scale, topLeft.y), glyph.uvMin,
                       glyph.uvMax});
    }
    pen.x += glyph.advance * scale;
    if (i + 1 < line.codes.size()) pen.x += font.Kerning(line.codes[i], line.codes[i + 1]) * scale;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = SequenceLength(lead);
    // A byte that cannot start a sequence, or a sequence cut off by the end of the string, costs
    // one byte and yields one replacement.
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The shift leaves the lead's payload bits: for E2 82 AC, 0x7F >> 3 is 0x0F and the lead gives
    // 2; adding six bits twice gives 0x82, then 0x20AC.
    char32_t code = length == 1 ? lead : (lead & (0x7F >> length));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = valid && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(valid ? code : kReplacement);
    // After a bad continuation byte just the lead is skipped, so C3 41 becomes U+FFFD followed by
    // 'A' and the letter is not lost.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

TextBlock LayoutText(const FontAtlas& font, std::string_view utf8, float size,
                     HorizontalAlign horizontal, VerticalAlign vertical) {
  TextBlock block;
  const float lineHeight = font.LineHeight();
  // Returns a block with no quads and lineCount 0; the line height test also protects the division
  // that follows.
  if (utf8.empty() || size <= 0.0f || lineHeight <= 0.0f) return block;
  const float scale = size / lineHeight;  // baked pixels to text units
  const std::vector<Line> lines = SplitLines(font, DecodeUtf8(utf8));
  const float advance = font.LineAdvance() * scale;
  // The first line is exactly size high and later ones add an advance: size 1, advance 1.2 and
  // three lines make 3.4.
  const float blockHeight = size + advance * static_cast<float>(lines.size() - 1);
  const float firstBaseline = FirstBaselineOffset(vertical, font.Ascent() * scale, blockHeight);
  block.lineCount = static_cast<int>(lines.size());
  block.max.y = firstBaseline + font.Ascent() * scale;
  block.min.y = block.max.y - blockHeight;
  block.min.x = 0.0f;
  block.max.x = 0.0f;
  bool first = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = lines[i].width * scale;
    const glm::vec2 pen(AlignedStart(horizontal, width),
                        firstBaseline - advance * static_cast<float>(i));
    block.min.x = first ? pen.x : std::min(block.min.x, pen.x);
    block.max.x = first ? pen.x + width : std::max(block.max.x, pen.x + width);
    first = false;
    AppendLineQuads(font, lines[i], pen, scale, block.quads);
  }
  return block;
}

std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
  // Hashes the same four fields that Key's equality compares, so equal keys share a hash.
  std::size_t hash = std::hash<std::string>()(key.text);
  const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
  mix(std::hash<float>()(key.size));
  mix(static_cast<std::size_t>(key.horizontal));
  mix(static_cast<std::size_t>(key.vertical));
  return hash;
}

void TextLayoutCache::BeginFrame(const FontAtlas& font) {
  if (&font != font_) {
    blocks_.clear();
    font_ = &font;
    return;
  }
  // Erase before clearing the flags, or every block would go. A block laid out in frame 1 and not
  // asked for in frame 2 is erased as frame 3 begins.
  std::erase_if(blocks_, [](const auto& entry) { return !entry.second.used; });
  for (auto& entry : blocks_) entry.second.used = false;
}

const TextBlock& TextLayoutCache::Layout(const FontAtlas& font, std::string_view utf8, float size,
                                         HorizontalAlign horizontal, VerticalAlign vertical) {
  // A different font in mid-frame empties the cache at once, because the key does not hold the
  // font.
  if (&font != font_) BeginFrame(font);
  // Assigning into the kept probe reuses its string's storage, so a hit need not build a new key.
  probe_.text.assign(utf8);
  probe_.size = size;
  probe_.horizontal = horizontal;
  probe_.vertical = vertical;
  auto found = blocks_.find(probe_);
  if (found == blocks_.end()) {
    found = blocks_.emplace(probe_, Entry{LayoutText(font, utf8, size, horizontal, vertical)}).first;
  }
  found->second.used = true;
  return found->second.block;
}

}  // namespace gfx
