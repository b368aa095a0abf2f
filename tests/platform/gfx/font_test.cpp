/*
 * Checks the baked glyph atlas and the search for a font file. The atlas tests share one atlas,
 * baked on first use, and are skipped when no font can be loaded; the rejection test needs no
 * font. The locator tests change an environment variable seen by the whole process, so their
 * fixture saves it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "gfx/font_atlas.h"
#include "gfx/font_locator.h"
#include "gfx/gfx_log.h"

namespace gfx {
namespace {

// Baking takes a moment; the tests share one atlas.
const FontAtlas* SharedAtlas() {
  // Runs once, on the first call. A failure is kept as well, so a missing font is not searched for
  // again by each test.
  static const std::optional<FontAtlas> atlas = [] {
    diagnostics::LogChannelCapture quiet{gfx::LogChannel()};
    const auto path = LocateFont();
    return path ? FontAtlas::Load(*path) : std::nullopt;
  }();
  return atlas ? &*atlas : nullptr;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper, and the test would go on to a null atlas.
#define REQUIRE_FONT() \
  if (SharedAtlas() == nullptr) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)"

TEST(FontAtlas, BakesTheTextAndIconGlyphs) {
  REQUIRE_FONT();
  const FontAtlas& font = *SharedAtlas();
  for (const char32_t code : {U'A', U'z', U'0', U'$', U'\u00e9', U'\u2699', U'\u25b6'}) {
    EXPECT_TRUE(font.HasGlyph(code)) << static_cast<unsigned>(code);
    const GlyphInfo& glyph = font.Glyph(code);
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_GT(glyph.size.x, 0.0f);
    EXPECT_LE(glyph.uvMax.x, 1.0f);
    EXPECT_LE(glyph.uvMax.y, 1.0f);
  }
  EXPECT_GT(font.Glyph(U' ').advance, 0.0f);
  EXPECT_EQ(font.Pixels().size(), static_cast<std::size_t>(font.Width() * font.Height()));
}

TEST(FontAtlas, UnbakedCodePointsFallBackToTheQuestionMark) {
  REQUIRE_FONT();
  const FontAtlas& font = *SharedAtlas();
  EXPECT_FALSE(font.HasGlyph(U'\U0001F600'));
  EXPECT_EQ(font.Glyph(U'\U0001F600').uvMin, font.Glyph(U'?').uvMin);
}

TEST(FontAtlas, HoldsADistanceFieldAroundEachGlyph) {
  REQUIRE_FONT();
  // The middle of the bar of a 'l' is inside (above the edge value); the atlas corner is far
  // outside (zero).
  const FontAtlas& font = *SharedAtlas();
  const GlyphInfo& glyph = font.Glyph(U'l');
  // Texture coordinates run from 0 to 1, so the midpoint times the width gives a pixel column:
  // 0.25 and 0.35 in an atlas 512 wide give 153.6, cut to 153.
  const int x =
      static_cast<int>((glyph.uvMin.x + glyph.uvMax.x) * 0.5f * static_cast<float>(font.Width()));
  const int y =
      static_cast<int>((glyph.uvMin.y + glyph.uvMax.y) * 0.5f * static_cast<float>(font.Height()));
  const float middle = font.Pixels()[static_cast<std::size_t>(y * font.Width() + x)] / 255.0f;
  EXPECT_GT(middle, FontAtlas::kEdgeValue);
  EXPECT_EQ(font.Pixels()[0], 0);
}

TEST(FontAtlas, OutlinesAreLimitedToTheDistanceRange) {
  REQUIRE_FONT();
  const FontAtlas& font = *SharedAtlas();
  EXPECT_FLOAT_EQ(font.OutlineValueShift(0.0f), 0.0f);
  EXPECT_LT(font.OutlineValueShift(0.05f), font.OutlineValueShift(0.1f));
  // However wide the outline, the edge value minus the shift stays above 0, the value stored far
  // outside a glyph.
  EXPECT_LT(font.OutlineValueShift(10.0f), FontAtlas::kEdgeValue);
}

TEST(FontAtlas, RejectsFilesThatAreNotFonts) {
  diagnostics::LogChannelCapture log{gfx::LogChannel()};
  EXPECT_FALSE(FontAtlas::Bake({}).has_value());
  EXPECT_FALSE(FontAtlas::Bake(std::vector<std::uint8_t>(64, 0x5A)).has_value());
  EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf").has_value());
  EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}

class FontLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv(kFontEnvironmentVariable);
    // Copied into a string, because the pointer from getenv may not survive a later setenv.
    if (previous != nullptr) saved_ = previous;
  }
  void TearDown() override {
    if (saved_) {
      setenv(kFontEnvironmentVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kFontEnvironmentVariable);
    }
  }
  std::optional<std::string> saved_;
};

TEST_F(FontLocatorTest, AnExistingRequestedFileWins) {
  // Must come before setenv: the first use of the shared atlas looks for a font itself, and the
  // changed variable would affect that search.
  REQUIRE_FONT();
  const auto system = LocateFont();
  ASSERT_TRUE(system.has_value());
  setenv(kFontEnvironmentVariable, "/nonexistent/other.ttf", 1);
  EXPECT_EQ(LocateFont(*system), *system);
}

TEST_F(FontLocatorTest, MissingChoicesWarnAndFallBackToTheSystemFont) {
  REQUIRE_FONT();
  diagnostics::LogChannelCapture log{gfx::LogChannel()};
  setenv(kFontEnvironmentVariable, "/nonexistent/env.ttf", 1);
  const auto found = LocateFont("/nonexistent/requested.ttf");
  ASSERT_TRUE(found.has_value());
  EXPECT_NE(found->string().find("DejaVu"), std::string::npos);
  EXPECT_TRUE(log.Contains("/nonexistent/requested.ttf"));
  EXPECT_TRUE(log.Contains("/nonexistent/env.ttf"));
}

}  // namespace
}  // namespace gfx
