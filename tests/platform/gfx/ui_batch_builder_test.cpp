#include "gfx/ui_batch_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "gfx/font_locator.h"
#include "gfx_test_support.h"

namespace gfx {
namespace {

constexpr std::size_t kQuad = 6;  // indices per quad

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

UiQuadMode ModeOf(const UiVertex& vertex) { return static_cast<UiQuadMode>(vertex.shape.x); }

TEST(UiBatchBuilder, OneQuadPerImageInListOrder) {
  UiBatchBuilder builder;
  const std::vector<UiElementDesc> elements = {Box(0, 0), Box(100, 50)};
  builder.Build(elements, nullptr);
  ASSERT_EQ(builder.Indices().size(), 2 * kQuad);
  EXPECT_EQ(builder.Vertices()[0].position, glm::vec2(0, 0));
  EXPECT_EQ(builder.Vertices()[4].position, glm::vec2(100, 50));
  EXPECT_EQ(builder.Vertices()[6].position, glm::vec2(140, 70));  // bottom-right of the second
}

TEST(UiBatchBuilder, HiddenEmptyAndTransparentImagesAreSkipped) {
  UiElementDesc hidden = Box(0, 0);
  hidden.visible = false;
  UiElementDesc transparent = Box(0, 0);
  transparent.imageColor.a = 0.0f;
  const std::vector<UiElementDesc> elements = {hidden, transparent, Box(0, 0, 0, 10)};
  UiBatchBuilder builder;
  builder.Build(elements, nullptr);
  EXPECT_TRUE(builder.Indices().empty());
}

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

TEST(UiBatchBuilder, ATextureSpriteWithoutATextureDrawsFlat) {
  UiBatchBuilder builder;
  builder.Build(std::vector<UiElementDesc>{Textured(0)}, nullptr);
  EXPECT_EQ(ModeOf(builder.Vertices().front()), UiQuadMode::RoundedRect);
  EXPECT_EQ(builder.Batches().front().texture, 0u);
}

TEST(UiBatchBuilder, TextSitsInsideItsPaddedRectAndSkipsWithoutAFont) {
  testing::LogCollector quiet;
  const auto path = LocateFont();
  if (!path) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
  const std::optional<FontAtlas> font = FontAtlas::Load(*path);
  ASSERT_TRUE(font.has_value());
  UiElementDesc label = Box(100, 200, 200, 60);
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
    EXPECT_GT(v.position.x, 100.0f + 20.0f - 6.0f);  // distance-field margin aside
    EXPECT_GT(v.position.y, 200.0f);
    EXPECT_LT(v.position.y, 260.0f);
  }
  builder.Build(std::vector<UiElementDesc>{label}, nullptr);
  EXPECT_TRUE(builder.Indices().empty());
}

}  // namespace
}  // namespace gfx
