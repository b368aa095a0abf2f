/*
 * Checks how a list of UI elements becomes vertices, indices and draw batches. Each test describes
 * elements, calls Build and reads the result back from the builder, which holds only the latest
 * build. Quads follow list order, with a shadow before its image, and a new batch starts only
 * where a different texture is needed. Positions are in pixels with y growing downwards. Text
 * needs a font atlas, so those tests are skipped without a font, while the others pass null.
 */
#include "gfx/ui_batch_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <ostream>

#include "gfx/font_locator.h"
#include "gfx/gfx_log.h"

namespace gfx {
namespace {

// A quad also has four vertices, starting at the top left, with the bottom right at offset 2. Quad
// n therefore starts at vertex 4n and index 6n.
constexpr std::size_t kQuad = 6;  // indices per quad

// The colour is opaque, so the element is drawn unless a test hides it, empties it or clears its
// alpha.
UiElementDesc Box(float x, float y, float w = 40.0f, float h = 20.0f) {
  UiElementDesc element;
  element.position = {x, y};
  element.size = {w, h};
  element.imageColor = Color(0.2f, 0.6f, 0.9f, 1.0f);
  return element;
}

UiElementDesc Textured(TextureId texture) {
  UiElementDesc element = Box(0, 0);
  element.sprite = SpriteShape::Texture;
  element.texture = texture;
  return element;
}

// The vertex carries its enums as floats: the mode in shape.x and, as the fill tests read them,
// the fill mode in shape.z and the filled share in shape.w.
UiQuadMode ModeOf(const UiVertex& vertex) { return static_cast<UiQuadMode>(vertex.shape.x); }

TEST(UiBatchBuilder, OneQuadPerImageInListOrder) {
  UiBatchBuilder builder;
  const std::vector<UiElementDesc> elements = {Box(0, 0), Box(100, 50)};
  builder.Build(elements, nullptr);
  ASSERT_EQ(builder.Indices().size(), 2 * kQuad);
  EXPECT_EQ(builder.Vertices()[0].position, glm::vec2(0, 0));
  EXPECT_EQ(builder.Vertices()[4].position, glm::vec2(100, 50));
  // Vertex 6 is offset 2 of the second quad: 100 + 40 across and 50 + 20 down.
  EXPECT_EQ(builder.Vertices()[6].position, glm::vec2(140, 70));  // bottom-right of the second
}

TEST(UiBatchBuilder, HiddenEmptyAndTransparentImagesAreSkipped) {
  UiElementDesc hidden = Box(0, 0);
  hidden.visible = false;
  UiElementDesc transparent = Box(0, 0);
  transparent.imageColor.a = 0.0f;
  // Each element fails for a reason of its own: the visible flag, zero alpha, and a width of 0
  // despite a height of 10.
  const std::vector<UiElementDesc> elements = {hidden, transparent, Box(0, 0, 0, 10)};
  UiBatchBuilder builder;
  builder.Build(elements, nullptr);
  EXPECT_TRUE(builder.Indices().empty());
}

// Without blending order to rely on, the earlier quad is the one underneath, so the shadow has to
// take vertices 0 to 3 and the image 4 to 7.
TEST(UiBatchBuilder, AShadowGoesUnderItsImage) {
  UiElementDesc element = Box(10, 10);
  element.shadow = 6.0f;
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{element}, nullptr);
  ASSERT_EQ(builder.Indices().size(), 2 * kQuad);
  EXPECT_EQ(ModeOf(builder.Vertices()[0]), UiQuadMode::Shadow);
  EXPECT_EQ(ModeOf(builder.Vertices()[4]), UiQuadMode::RoundedRect);
  EXPECT_LT(builder.Vertices()[0].position.x, 10.0f);  // spreads beyond the image
}

struct FillCase {
  const char* name;
  FillMode mode;
  float amount;
  float expectedAmount;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class UiFill : public ::testing::TestWithParam<FillCase> {};

// The share is clamped to 0..1 while building, so 1.7 arrives as 1 and -2 as 0. The mode passes
// through unchanged.
TEST_P(UiFill, CarriesTheClampedFill) {
  UiElementDesc element = Box(0, 0);
  element.fill = GetParam().mode;
  element.fillShare = GetParam().amount;
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{element}, nullptr);
  const UiVertex& v = builder.Vertices().front();
  EXPECT_EQ(static_cast<FillMode>(v.shape.z), GetParam().mode);
  EXPECT_FLOAT_EQ(v.shape.w, GetParam().expectedAmount);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, UiFill,
    ::testing::Values(FillCase{"Horizontal", FillMode::Horizontal, 0.25f, 0.25f},
                      FillCase{"RadialAboveOne", FillMode::Radial, 1.7f, 1.0f},
                      FillCase{"VerticalBelowZero", FillMode::Vertical, -2.0f, 0.0f}));

// A flat image samples no texture, so it can join whichever batch is open, even ahead of the first
// textured one. Here the first four elements share texture 7 and take 24 indices. Texture 9 then
// opens a batch at index 24, and the last flat box joins it.
TEST(UiBatchBuilder, TextureChangesSplitBatchesButFlatImagesJoinAny) {
  const std::vector<UiElementDesc> elements = {Box(0, 0),   Textured(7), Box(0, 0),
                                               Textured(7), Textured(9), Box(0, 0)};
  UiBatchBuilder builder;
  builder.Build(elements, nullptr);
  ASSERT_EQ(builder.Batches().size(), 2u);
  EXPECT_EQ(builder.Batches()[0].texture, 7u);
  EXPECT_EQ(builder.Batches()[0].indexCount, 4 * kQuad);
  EXPECT_EQ(builder.Batches()[1].texture, 9u);
  EXPECT_EQ(builder.Batches()[1].firstIndex, 4 * kQuad);
  EXPECT_EQ(builder.Batches()[1].indexCount, 2 * kQuad);
}

// Texture 0 means there is none, so the element falls back to a flat quad instead of disappearing.
TEST(UiBatchBuilder, ATextureSpriteWithoutATextureDrawsFlat) {
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{Textured(0)}, nullptr);
  EXPECT_EQ(ModeOf(builder.Vertices().front()), UiQuadMode::RoundedRect);
  EXPECT_EQ(builder.Batches().front().texture, 0u);
}

TEST(UiBatchBuilder, TextSitsInsideItsPaddedRectAndSkipsWithoutAFont) {
  diagnostics::LogChannelCapture quiet{gfx::LogChannel()};
  const auto path = LocateFont();
  if (!path) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
  const std::optional<FontAtlas> font = FontAtlas::Load(*path);
  ASSERT_TRUE(font.has_value());
  UiElementDesc label = Box(100, 200, 200, 60);
  // Hides the image but not the text, so the four quads counted below are the letters of "SELL"
  // alone.
  label.imageColor.a = 0.0f;
  label.text = "SELL";
  label.textStyle.size = 30.0f;
  label.textStyle.horizontal = HorizontalAlign::Left;
  label.textPadding = {20, 0};

  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{label}, &*font);
  ASSERT_EQ(builder.Indices().size(), 4 * kQuad);
  for (const UiVertex& v : builder.Vertices()) {
    EXPECT_EQ(ModeOf(v), UiQuadMode::Glyph);
    // Left-aligned text starts at the rect's x of 100 plus 20 of padding. Glyph quads carry a
    // distance-field margin, so they may begin up to 6 pixels earlier, at 114.
    EXPECT_GT(v.position.x, 100.0f + 20.0f - 6.0f);  // distance-field margin aside
    EXPECT_GT(v.position.y, 200.0f);
    EXPECT_LT(v.position.y, 260.0f);
  }
  // Building again replaces the earlier result. With no font the text is left out, and as the
  // image is transparent nothing remains.
  builder.Build(std::vector<UiElementDesc>{label}, nullptr);
  EXPECT_TRUE(builder.Indices().empty());
}

class UiTextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = LocateFont();
    if (!path) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    font_ = FontAtlas::Load(*path);
    ASSERT_TRUE(font_.has_value());
  }
  // The glyph quads' horizontal extent and their height, for text in a rect of this width.
  struct Extent {
    // Starts inside out, so the first vertex sets both edges through min and max.
    float left = 1e9f, right = -1e9f, height = 0.0f;
    std::size_t glyphs = 0;
  };
  // Copies its measurements out of the builder, because the next call overwrites the vertices.
  // That lets a test hold two extents side by side.
  Extent Lay(const std::string& text, float width, bool fit = true) {
    UiElementDesc label = Box(100, 200, width, 60);
    label.imageColor.a = 0.0f;
    label.text = text;
    label.textStyle.size = 40.0f;
    label.textStyle.shrinkToFit = fit;
    builder_.Build(std::vector<UiElementDesc>{label}, &*font_);
    Extent extent;
    for (const UiVertex& v : builder_.Vertices()) {
      extent.left = std::min(extent.left, v.position.x);
      extent.right = std::max(extent.right, v.position.x);
      // Takes the tallest glyph quad, which stands in for the text size actually used.
      extent.height = std::max(extent.height, v.rectSize.y);
    }
    extent.glyphs = builder_.Vertices().size() / 4;
    return extent;
  }

  // A member, not a local, so that the log stays captured from before SetUp until the end of the
  // test.
  diagnostics::LogChannelCapture quiet_{gfx::LogChannel()};
  std::optional<FontAtlas> font_;
  UiBatchBuilder builder_;
};

// The rect runs from x 100 to 250, and at full size the ten digits are wider than its 150 pixels.
// The quads must then keep their count, stay within those edges give or take 4 pixels, and be less
// tall.
TEST_F(UiTextFit, TextTooWideForItsRectShrinksToFitWithEveryCharacter) {
  const Extent roomy = Lay("1234567890", 600.0f);
  const Extent tight = Lay("1234567890", 150.0f);
  EXPECT_EQ(tight.glyphs, roomy.glyphs);  // the same text, nothing cut
  EXPECT_GT(roomy.right - roomy.left, 150.0f);
  EXPECT_GE(tight.left, 100.0f - 4.0f);  // the distance field's margin aside
  EXPECT_LE(tight.right, 250.0f + 4.0f);
  EXPECT_LT(tight.height, roomy.height);
}

// Shrinking never enlarges: "42" has the same height in either rect. With the flag off, the long
// number keeps its full size even though it overflows.
TEST_F(UiTextFit, TextThatFitsOrIsNotAskedToKeepsItsSize) {
  EXPECT_FLOAT_EQ(Lay("42", 150.0f).height, Lay("42", 600.0f).height);
  EXPECT_FLOAT_EQ(Lay("1234567890", 150.0f, false).height, Lay("1234567890", 600.0f).height);
}

UiElementDesc IconBox(IconShape icon, float w, float h) {
  UiElementDesc element = Box(10, 20, w, h);
  element.sprite = SpriteShape::Icon;
  element.icon = icon;
  return element;
}

// The side is the shorter of width and height, here 40. The spare 40 pixels of width are split
// evenly, so the icon runs from x 10 + 20 = 30 to 70, and from y 20 to 60.
TEST(UiBatchBuilder, AnIconIsOneSquareQuadCentredInItsRect) {
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{IconBox(IconShape::Gear, 80, 40)}, nullptr);
  ASSERT_EQ(builder.Indices().size(), kQuad);
  const UiVertex& topLeft = builder.Vertices()[0];
  const UiVertex& bottomRight = builder.Vertices()[2];
  EXPECT_EQ(ModeOf(topLeft), UiQuadMode::Icon);
  EXPECT_EQ(static_cast<IconShape>(topLeft.extra.z), IconShape::Gear);
  EXPECT_EQ(topLeft.position, glm::vec2(30, 20));
  EXPECT_EQ(bottomRight.position, glm::vec2(70, 60));
  EXPECT_EQ(topLeft.rectSize, glm::vec2(40, 40));
}

TEST(UiBatchBuilder, ACoinIconIsStampedWithTheCurrencySign) {
  diagnostics::LogChannelCapture quiet{gfx::LogChannel()};
  const auto path = LocateFont();
  if (!path) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
  const std::optional<FontAtlas> font = FontAtlas::Load(*path);
  ASSERT_TRUE(font.has_value());
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{IconBox(IconShape::Coin, 60, 60), IconBox(IconShape::Gear, 60, 60)}, &*font);
  // Twelve vertices also show that the gear gets no sign, since a mark on it would make sixteen.
  ASSERT_EQ(builder.Vertices().size(), 3u * 4u);  // coin, its "$", the gear
  const UiVertex& mark = builder.Vertices()[4];
  EXPECT_EQ(ModeOf(mark), UiQuadMode::Glyph);
  EXPECT_LT(mark.color.r, 0.2f * 0.6f + 1e-4f);  // a darker shade of the coin
  EXPECT_GT(mark.position.x, 10.0f);
  // Vertex 6 is the sign's bottom-right corner, and 70 is the coin's right edge, 10 + 60. Together
  // with the check above, the mark stays within the coin's width.
  EXPECT_LT(builder.Vertices()[6].position.x, 70.0f);
}

}  // namespace
}  // namespace gfx
