/*
 * Turns a font file into one single-channel image of distance values plus a table of glyph
 * metrics, then answers text layout from that table. Load reads the bytes and hands them to Bake,
 * which starts stb_truetype on them, lets the constructor fix the scale and runs BakeGlyphs before
 * the atlas is returned. Glyph and HasGlyph search the table, which has to stay sorted by code
 * point, while Kerning still asks the font itself, so the font's bytes live as long as the atlas.
 */
#include "gfx/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx/gfx_log.h"

namespace gfx {
namespace {

// Distances become bytes around this value: with a padding of 8, each pixel is worth 128 / 8 = 16
// steps, so a texel 8 pixels outside the outline reaches 0.
constexpr unsigned char kEdgeByte = 128;  // SDF value on the outline
constexpr int kGlyphGap = 1;              // texels between packed glyphs, against bleeding
constexpr float kMinLineHeight = 8.0f;    // smaller bakes lose the distance field's detail
// The padding is a divisor in SdfSlope and in the bake's distance scale, so it must stay above
// zero.
constexpr int kMinPadding = 2;

// Shelf packing: glyphs fill rows left to right; a new row starts below the tallest so far.
struct ShelfPacker {
  int width;
  int x = kGlyphGap, y = kGlyphGap, rowHeight = 0;

  glm::ivec2 Place(int w, int h) {
    // With width 64, boxes of 30x20 and 30x25 land at x = 1 and x = 32; a third, 10 wide, would
    // need 63 + 10 + 1 = 74, so it opens a row at y = 1 + 25 + 1 = 27.
    if (x + w + kGlyphGap > width) {
      x = kGlyphGap;
      y += rowHeight + kGlyphGap;
      rowHeight = 0;
    }
    const glm::ivec2 at(x, y);
    x += w + kGlyphGap;
    rowHeight = std::max(rowHeight, h);
    return at;
  }
  int UsedHeight() const { return y + rowHeight + kGlyphGap; }
};

struct BakedBitmap {
  int codePointIndex;
  int width, height, xOffset, yOffset;
  unsigned char* data;  // owned by stb_truetype until freed
};

}  // namespace

std::vector<char32_t> BakedCodePoints() {
  std::vector<char32_t> codes;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  // These are not in ascending order, so BakeGlyphs has to sort its table before it is searched.
  constexpr std::array<char32_t, 22> kSymbols = {
      0x2022, 0x2699, 0x266A, 0x266B, 0x2715, 0x2716, 0x2714, 0x2713, 0x25B6, 0x2605, 0x2764,
      0x26A1, 0x2191, 0x2193, 0x25CF, 0x2630, 0x25BC, 0x25B2, 0x21BB, 0x2261, 0x26C1, 0x2B24};
  codes.insert(codes.end(), kSymbols.begin(), kSymbols.end());
  return codes;
}

// info points into bytes, so bytes must not be resized or freed while info is in use. Behind a
// unique_ptr the pair keeps its address when the atlas moves.
struct FontAtlas::FontFile {
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
};

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& path,
                                         const FontBakeSettings& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogChannel().Error("cannot open font " + path.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return Bake(std::move(bytes), settings);
}

std::optional<FontAtlas> FontAtlas::Bake(std::vector<std::uint8_t> fontFile,
                                         const FontBakeSettings& settings) {
  auto font = std::make_unique<FontFile>();
  font->bytes = std::move(fontFile);
  // An empty file has no header to look at, so it takes the same failure path as bytes
  // stb_truetype rejects. Index 0 picks the first font of a collection.
  const int offset = font->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
    LogChannel().Error("font file is not a TrueType font; text will not be drawn");
    return std::nullopt;
  }
  FontAtlas atlas(std::move(font), settings);
  atlas.BakeGlyphs();
  return atlas;
}

FontAtlas::FontAtlas(std::unique_ptr<FontFile> font, const FontBakeSettings& settings)
    : font_(std::move(font)), settings_(settings) {
  settings_.lineHeightPixels = std::max(settings_.lineHeightPixels, kMinLineHeight);
  settings_.sdfPaddingPixels = std::max(settings_.sdfPaddingPixels, kMinPadding);
  // stb_truetype scales so that ascent minus descent equals the requested height, so the clamp
  // above must come first and LineHeight() comes out as the clamped setting.
  scale_ = stbtt_ScaleForPixelHeight(&font_->info, settings_.lineHeightPixels);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  lineGap_ = static_cast<float>(lineGap) * scale_;
}

// Defaulted here rather than in the header because destroying the unique_ptr needs the complete
// FontFile.
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;
FontAtlas::~FontAtlas() = default;

float FontAtlas::SdfSlope() const { return static_cast<float>(kEdgeByte) / SdfPadding() / 255.0f; }

float FontAtlas::OutlineValueShift(float widthFraction) const {
  constexpr float kUsableRange = 0.9f;  // the last texels of the range are clipped to 0
  // At line height 56 and padding 8, a width of 0.1 is 5.6 pixels and shifts the value by 5.6 * 16
  // / 255, about 0.35; wider outlines stop at 7.2 pixels.
  const float pixels = std::clamp(widthFraction * LineHeight(), 0.0f, SdfPadding() * kUsableRange);
  return pixels * SdfSlope();
}

void FontAtlas::BakeGlyphs() {
  const std::vector<char32_t> codes = BakedCodePoints();
  const int padding = settings_.sdfPaddingPixels;
  const float pixelDistanceScale = static_cast<float>(kEdgeByte) / static_cast<float>(padding);
  std::vector<BakedBitmap> bitmaps;
  ShelfPacker packer{std::max(settings_.atlasWidth, 64)};
  std::vector<glm::ivec2> places;
  // The atlas height is known only once the last glyph has its place, so this pass keeps the
  // bitmaps and the next one copies them and works out the texture coordinates.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<int>(codes[i]);
    // Glyph index 0 means the font lacks the character; leaving it out makes Glyph fall back to
    // '?'.
    if (codes[i] != U' ' && stbtt_FindGlyphIndex(&font_->info, code) == 0) continue;
    // A glyph without an outline, such as the space, gives a null bitmap and leaves these zeros
    // alone, so it copies no pixels but still gets its advance below.
    BakedBitmap bitmap{static_cast<int>(i), 0, 0, 0, 0, nullptr};
    bitmap.data =
        stbtt_GetCodepointSDF(&font_->info, scale_, code, padding, kEdgeByte, pixelDistanceScale,
                              &bitmap.width, &bitmap.height, &bitmap.xOffset, &bitmap.yOffset);
    bitmaps.push_back(bitmap);
    places.push_back(packer.Place(bitmap.width, bitmap.height));
  }
  width_ = packer.width;
  height_ = packer.UsedHeight();
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  const glm::vec2 atlasSize(static_cast<float>(width_), static_cast<float>(height_));
  for (std::size_t b = 0; b < bitmaps.size(); ++b) {
    const BakedBitmap& bitmap = bitmaps[b];
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(bitmap.data + row * bitmap.width, bitmap.width,
                  pixels_.begin() + (places[b].y + row) * width_ + places[b].x);
    }
    const char32_t code = codes[static_cast<std::size_t>(bitmap.codePointIndex)];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, static_cast<int>(code), &advance, &bearing);
    GlyphInfo glyph;
    glyph.offset = glm::vec2(bitmap.xOffset, bitmap.yOffset);
    glyph.size = glm::vec2(bitmap.width, bitmap.height);
    glyph.advance = static_cast<float>(advance) * scale_;
    glyph.uvMin = glm::vec2(places[b]) / atlasSize;
    glyph.uvMax = (glm::vec2(places[b]) + glyph.size) / atlasSize;
    glyphs_.emplace_back(code, glyph);
    stbtt_FreeSDF(bitmap.data, nullptr);
  }
  std::sort(glyphs_.begin(), glyphs_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto question = std::lower_bound(glyphs_.begin(), glyphs_.end(), U'?',
                                         [](const auto& e, char32_t c) { return e.first < c; });
  // In a font without '?', missing_ keeps its zero size and advance, so an unknown character takes
  // no room.
  if (question != glyphs_.end() && question->first == U'?') missing_ = question->second;
}

bool FontAtlas::HasGlyph(char32_t codePoint) const {
  return std::binary_search(glyphs_.begin(), glyphs_.end(), std::pair{codePoint, GlyphInfo{}},
                            [](const auto& a, const auto& b) { return a.first < b.first; });
}

const GlyphInfo& FontAtlas::Glyph(char32_t codePoint) const {
  const auto found =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), codePoint,
                       [](const auto& entry, char32_t c) { return entry.first < c; });
  // The search stops at the first entry not below the code point, which can be a later character,
  // hence the equality test.
  if (found != glyphs_.end() && found->first == codePoint) return found->second;
  return missing_;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         scale_;
}

}  // namespace gfx
