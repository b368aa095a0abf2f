#pragma once
// A signed-distance-field glyph atlas baked once from a TrueType file with stb_truetype.
// Distances stay smooth when scaled, so one atlas draws sharp text at every size.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gfx {

struct FontBakeSettings {
  float lineHeightPixels = 56.0f;  // ascent to descent of the baked glyphs
  int sdfPaddingPixels = 8;        // distance range kept around each glyph
  int atlasWidth = 1024;
};

// A glyph in baked pixels, relative to the pen on the baseline with y pointing down.
struct GlyphInfo {
  glm::vec2 offset{0.0f};  // top-left corner of the quad
  glm::vec2 size{0.0f};
  float advance = 0.0f;
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

// The code points an atlas bakes: printable ASCII, Latin-1 and the symbols the interface uses as
// icons. A font cut down to these (the browser game's) draws everything the game writes.
std::vector<char32_t> BakedCodePoints();

class FontAtlas {
 public:
  // Empty (after a log line) when the file is missing, unreadable or not a font.
  static std::optional<FontAtlas> Load(const std::filesystem::path& path,
                                       const FontBakeSettings& settings = {});
  static std::optional<FontAtlas> Bake(std::vector<std::uint8_t> fontFile,
                                       const FontBakeSettings& settings = {});

  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;
  ~FontAtlas();

  // The glyph for a code point, or the replacement glyph ('?') when it was not baked.
  const GlyphInfo& Glyph(char32_t codePoint) const;
  bool HasGlyph(char32_t codePoint) const;
  float Kerning(char32_t left, char32_t right) const;  // baked pixels

  float LineHeight() const { return ascent_ - descent_; }
  float LineAdvance() const { return ascent_ - descent_ + lineGap_; }
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative: below the baseline
  float SdfPadding() const { return static_cast<float>(settings_.sdfPaddingPixels); }
  // Atlas value at the glyph's edge, in [0, 1]; each baked pixel inside adds SdfSlope().
  static constexpr float kEdgeValue = 128.0f / 255.0f;
  float SdfSlope() const;
  // How far below the edge value an outline of this width (a fraction of the line height)
  // reaches; limited to the distance range the atlas keeps.
  float OutlineValueShift(float widthFraction) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const std::uint8_t> Pixels() const { return pixels_; }  // one byte per texel

 private:
  struct FontFile;
  FontAtlas(std::unique_ptr<FontFile> font, const FontBakeSettings& settings);
  void BakeGlyphs();

  std::unique_ptr<FontFile> font_;
  FontBakeSettings settings_;
  float scale_ = 1.0f;  // font units to baked pixels
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::pair<char32_t, GlyphInfo>> glyphs_;  // sorted by code point
  GlyphInfo missing_;
};

}  // namespace gfx
