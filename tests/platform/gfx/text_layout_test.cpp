/*
 * Checks how a string becomes glyph quads: how many there are, where the block lies around its
 * anchor, how it scales and how lines stack, then UTF-8 decoding and the cache that keeps layouts
 * between frames. The layout tests share one font atlas, loaded on first use, and are skipped on a
 * machine where no font can be loaded. Layout space has its anchor at the origin and y growing
 * upwards, so later lines have smaller y. The decoding tests need no font, so they run everywhere.
 */
#include "gfx/text_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "gfx/font_locator.h"
#include "gfx/gfx_log.h"

namespace gfx {
namespace {

// The static is set once, on the first call, so a failed load is not tried again and later calls
// share the result. The log capture lives only inside the lambda and covers just the search and
// the load. Returns null when either gives nothing.
const FontAtlas* Font() {
  static const std::optional<FontAtlas> atlas = [] {
    diagnostics::LogChannelCapture quiet{gfx::LogChannel()};
    const auto path = LocateFont();
    return path ? FontAtlas::Load(*path) : std::nullopt;
  }();
  return atlas ? &*atlas : nullptr;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Font() == nullptr) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
  }
  // Dereferences the font unchecked, which holds only because SetUp skips the test when there is
  // none.
  static TextBlock Lay(std::string_view text, float size = 20.0f,
                       HorizontalAlign h = HorizontalAlign::Left,
                       VerticalAlign v = VerticalAlign::Top) {
    return LayoutText(*Font(), text, size, h, v);
  }
};

TEST_F(TextLayoutTest, OneQuadPerVisibleGlyph) {
  // Four glyphs in "High", six in "Score:" and three in "40M" make 13.
  EXPECT_EQ(Lay("High Score: 40M").quads.size(), 13u);  // two spaces draw nothing
  EXPECT_TRUE(Lay("").quads.empty());
  EXPECT_TRUE(Lay("abc", 0.0f).quads.empty());
}

struct AlignCase {
  const char* name;
  HorizontalAlign horizontal;
  VerticalAlign vertical;
  float left;  // where the block's extent starts, as a share of its width
  float top;   // where its top is, as a share of its height
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

class TextAlignment : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheBlockAroundTheAnchor) {
  const AlignCase c = GetParam();
  const TextBlock block = Lay("12 M", 30.0f, c.horizontal, c.vertical);
  const float width = block.max.x - block.min.x;
  const float height = block.max.y - block.min.y;
  EXPECT_NEAR(height, 30.0f, 1e-3f);
  // With y upwards, a top-aligned block hangs below the anchor, so its max.y is 0. A
  // bottom-aligned one stands on it, so max.y equals the full height of 30. Centred, the anchor
  // halves both extents.
  EXPECT_NEAR(block.min.x, -c.left * width, 1e-3f);
  EXPECT_NEAR(block.max.y, c.top * height, 1e-3f);
  // Glyph boxes reach past the advance widths by their distance-field margin, no more.
  const float margin = Font()->SdfPadding() * 30.0f / Font()->LineHeight() + 1.5f;
  for (const GlyphQuad& quad : block.quads) {
    EXPECT_GE(quad.min.x, block.min.x - margin);
    EXPECT_LE(quad.max.x, block.max.x + margin);
  }
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{"LeftTop", HorizontalAlign::Left,
                                                     VerticalAlign::Top, 0.0f, 0.0f},
                                           AlignCase{"CenterMiddle", HorizontalAlign::Center,
                                                     VerticalAlign::Middle, 0.5f, 0.5f},
                                           AlignCase{"RightBottom", HorizontalAlign::Right,
                                                     VerticalAlign::Bottom, 1.0f, 1.0f}));

TEST_F(TextLayoutTest, ScalesWithSize) {
  const TextBlock small = Lay("Sell", 10.0f);
  const TextBlock large = Lay("Sell", 40.0f);
  EXPECT_NEAR((large.max.x - large.min.x) / (small.max.x - small.min.x), 4.0f, 1e-3f);
}

TEST_F(TextLayoutTest, NewLinesStackDownwards) {
  const TextBlock one = Lay("Lv 3");
  const TextBlock two = Lay("Lv 3\nLv 4");
  EXPECT_EQ(two.lineCount, 2);
  EXPECT_GT(two.max.y - two.min.y, 1.9f * (one.max.y - one.min.y));
  // The last glyph belongs to the second line and the first glyph to the first, so the whole
  // second line must lie lower, with no overlap.
  EXPECT_LT(two.quads.back().max.y, two.quads.front().min.y);
}

TEST_F(TextLayoutTest, WiderTextIsWider) {
  const TextBlock narrow = Lay("1");
  const TextBlock wide = Lay("1000000");
  EXPECT_GT(wide.max.x - wide.min.x, 5.0f * (narrow.max.x - narrow.min.x));
}

struct Utf8Case {
  const char* name;
  std::string text;
  std::u32string codes;
};

void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().codes);
}

// Each byte of a broken sequence gives its own U+FFFD: the two bytes of "CutShort" give two. After
// a bad continuation the lead byte alone is replaced and "(" is decoded afresh. The literal after
// \xFF is split because a hex escape would otherwise take in the "b".
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "12 M", U"12 M"},
                      Utf8Case{"TwoBytes", "caf\xC3\xA9", U"caf\u00e9"},
                      Utf8Case{"ThreeBytes", "\xE2\x9A\x99", U"\u2699"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"NeverALeadByte",
                               "a\xFF"
                               "b",
                               U"a\uFFFDb"},                               // never a lead byte
                      Utf8Case{"CutShort", "\xE2\x9A", U"\uFFFD\uFFFD"},   // cut short
                      Utf8Case{"BadContinuation", "\xC3(", U"\uFFFD("}));  // bad continuation

// A kept layout must follow any change of its text, size or alignment from one frame to the next.
TEST_F(TextLayoutTest, TheLayoutCacheFollowsChangedTextSizeAndAlignment) {
  // Compares the bounds and, for each quad, its lower corner and atlas position, which is enough
  // to tell apart the texts, sizes and alignments used below.
  const auto same = [](const TextBlock& a, const TextBlock& b) {
    if (a.quads.size() != b.quads.size() || a.min != b.min || a.max != b.max) return false;
    for (std::size_t i = 0; i < a.quads.size(); ++i)
      if (a.quads[i].min != b.quads[i].min || a.quads[i].uvMin != b.quads[i].uvMin) return false;
    return true;
  };
  TextLayoutCache cache;
  cache.BeginFrame(*Font());
  EXPECT_TRUE(same(cache.Layout(*Font(), "100", 20.0f, HorizontalAlign::Left, VerticalAlign::Top), Lay("100")));
  cache.BeginFrame(*Font());
  EXPECT_TRUE(same(cache.Layout(*Font(), "100", 20.0f, HorizontalAlign::Left, VerticalAlign::Top), Lay("100")));
  EXPECT_TRUE(same(cache.Layout(*Font(), "1000", 20.0f, HorizontalAlign::Left, VerticalAlign::Top), Lay("1000")));
  EXPECT_TRUE(same(cache.Layout(*Font(), "100", 30.0f, HorizontalAlign::Left, VerticalAlign::Top), Lay("100", 30.0f)));
  EXPECT_TRUE(same(cache.Layout(*Font(), "100", 20.0f, HorizontalAlign::Right, VerticalAlign::Top),
                   Lay("100", 20.0f, HorizontalAlign::Right)));
  // The repeated "100" shares one entry. The other three differ from it in text, size or
  // alignment, which makes four.
  EXPECT_EQ(cache.Size(), 4u);
  // Only what the last frame asked for is kept.
  cache.BeginFrame(*Font());
  cache.Layout(*Font(), "1000", 20.0f, HorizontalAlign::Left, VerticalAlign::Top);
  cache.BeginFrame(*Font());
  // This BeginFrame drops the three layouts that the frame just ended did not ask for, and "1000"
  // stays.
  EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace gfx
