// The screen interface drawn offscreen: rects, fills, sprites, textures and text land on the
// pixels their descriptions give, above the world.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "offscreen_renderer.h"

namespace gfx::testing {
namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

// The position is the top left corner in pixels, with y growing downwards.
UiElementDesc Rect(glm::vec2 at, glm::vec2 size, Color color) {
  UiElementDesc element;
  element.position = at;
  element.size = size;
  element.imageColor = color;
  return element;
}

const Color kUiGreen{0.1f, 0.9f, 0.2f, 1.0f};

class RenderUi : public RenderTest {};

// The points filled and empty are offsets from the element's top left corner, not image pixels:
// {25, 50} is read at (45, 90).
struct FillCase {
  const char* name;
  FillMode mode;
  float amount;
  glm::vec2 filled;
  glm::vec2 empty;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class UiFillDrawing : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillDrawing, ShowsOnlyTheFilledShare) {
  FrameDesc frame = NeutralFrame();
  UiElementDesc element = Rect({20, 40}, {100, 100}, kUiGreen);
  element.fill = GetParam().mode;
  element.fillShare = GetParam().amount;
  frame.ui.push_back(element);
  Draw(frame);
  EXPECT_TRUE(Dominant(ColorAtPixel(glm::vec2(20, 40) + GetParam().filled), kGreen));
  EXPECT_FALSE(Dominant(ColorAtPixel(glm::vec2(20, 40) + GetParam().empty), kGreen));
}

// NoFill has a share of 0.1 yet expects (90, 90) to be covered, so mode None must ignore the
// share; its empty point lies 10 pixels left of the element. A vertical fill rises from the
// bottom: at 0.5, y = 75 is filled and y = 25 is not.
INSTANTIATE_TEST_SUITE_P(
    Modes, UiFillDrawing,
    ::testing::Values(FillCase{"NoFill", FillMode::None, 0.1f, {90, 90}, {-10, 50}},
                      FillCase{"HalfHorizontal", FillMode::Horizontal, 0.5f, {25, 50}, {75, 50}},
                      FillCase{"HalfVertical", FillMode::Vertical, 0.5f, {50, 75}, {50, 25}},
                      // Clockwise from twelve o'clock: a quarter covers the top-right.
                      FillCase{"QuarterRadial", FillMode::Radial, 0.25f, {75, 25}, {25, 75}},
                      FillCase{
                          "ThreeQuartersRadial", FillMode::Radial, 0.75f, {25, 75}, {25, 25}}));

TEST_F(RenderUi, HiddenElementsDrawNothing) {
  FrameDesc frame = NeutralFrame();
  UiElementDesc element = Rect({20, 20}, {80, 80}, kUiGreen);
  element.visible = false;
  frame.ui.push_back(element);
  Draw(frame);
  EXPECT_FALSE(Dominant(ColorAtPixel({60, 60}), kGreen));
}

TEST_F(RenderUi, RoundSpritesLeaveTheCornersEmpty) {
  for (const SpriteShape sprite : {SpriteShape::Circle, SpriteShape::Ball}) {
    FrameDesc frame = NeutralFrame();
    UiElementDesc element = Rect({20, 20}, {100, 100}, kUiGreen);
    element.sprite = sprite;
    frame.ui.push_back(element);
    Draw(frame);
    EXPECT_TRUE(Dominant(ColorAtPixel({70, 70}), kGreen));
    // (25, 25) is 45 pixels from the centre along both axes, about 64 in all, and so outside the
    // circle of radius 50.
    EXPECT_FALSE(Dominant(ColorAtPixel({25, 25}), kGreen));
  }
}

struct IconCase {
  const char* name;
  IconShape icon;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class UiIconDrawing : public RenderTest, public ::testing::WithParamInterface<IconCase> {
 protected:
  // The share of the icon's square that shows its colour, drawn `side` pixels wide.
  float CoveredShare(float side) {
    FrameDesc frame = NeutralFrame();
    UiElementDesc element = Rect({4, 4}, {side, side}, kUiGreen);
    element.sprite = SpriteShape::Icon;
    element.icon = GetParam().icon;
    frame.ui.push_back(element);
    Draw(frame);
    int covered = 0;
    for (int y = 4; y < 4 + static_cast<int>(side); ++y)
      for (int x = 4; x < 4 + static_cast<int>(side); ++x) covered += Dominant(ColorAtPixel(glm::vec2(x, y)), kGreen) ? 1 : 0;
    // One pixel in from the element's corner at (4, 4). It is kept in a member because the return
    // value carries the share, and the next call overwrites it.
    cornerCovered_ = Dominant(ColorAtPixel({5, 5}), kGreen);
    // With side 30, 225 covered pixels out of 900 give 0.25, so shares at different sizes can be
    // compared.
    return static_cast<float>(covered) / (side * side);
  }
  bool cornerCovered_ = false;
};

TEST_P(UiIconDrawing, IsAPictureNotABlockAndKeepsItsShapeAtAnySize) {
  const float large = CoveredShare(150.0f);
  // Checked before the second CoveredShare call replaces the flag.
  EXPECT_FALSE(cornerCovered_);
  const float small = CoveredShare(30.0f);
  EXPECT_FALSE(cornerCovered_);
  // The lower bound rejects an icon that is hardly drawn, the upper one a filled block.
  EXPECT_GT(large, 0.12f);
  EXPECT_LT(large, 0.8f);
  EXPECT_NEAR(small, large, 0.1f);
}

// The last argument names the runs after the cases. GoogleTest allows only letters, digits and
// underscores there, and each name must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Icons, UiIconDrawing,
                         ::testing::Values(IconCase{"ArrowRight", IconShape::ArrowRight}, IconCase{"ArrowUp", IconShape::ArrowUp},
                                           IconCase{"Gear", IconShape::Gear}, IconCase{"Coin", IconShape::Coin},
                                           IconCase{"Growth", IconShape::Growth}, IconCase{"Cross", IconShape::Cross}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RenderUi, ArrowsPointWhereTheySay) {
  const auto covered = [&](IconShape icon, glm::vec2 at) {
    FrameDesc frame = NeutralFrame();
    UiElementDesc element = Rect({0, 0}, {100, 100}, kUiGreen);
    element.sprite = SpriteShape::Icon;
    element.icon = icon;
    frame.ui.push_back(element);
    Draw(frame);
    return Dominant(ColorAtPixel(at), kGreen);
  };
  // The head is broad: near its base the arrow reaches far to both sides of its shaft.
  EXPECT_TRUE(covered(IconShape::ArrowRight, {56, 25}));
  // At the same height but near the tail there is only the narrow shaft, which does not reach up
  // to y = 25.
  EXPECT_FALSE(covered(IconShape::ArrowRight, {20, 25}));
  // These are the ArrowRight points turned a quarter counter-clockwise in the 100 pixel square:
  // (x, y) becomes (y, 100 - x), so (56, 25) gives (25, 44) and (20, 25) gives (25, 80).
  EXPECT_TRUE(covered(IconShape::ArrowUp, {25, 44}));
  EXPECT_FALSE(covered(IconShape::ArrowUp, {25, 80}));
}

TEST_F(RenderUi, TexturedSpritesShowTheirImageTinted) {
  const TextureId texture =
      renderer().CreateTexture(ImageRgba{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}});  // red | blue
  ASSERT_NE(texture, 0u);
  FrameDesc frame = NeutralFrame();
  // A white tint leaves the image's own colours unchanged.
  UiElementDesc element = Rect({0, 0}, {120, 60}, Color(1.0f));
  element.sprite = SpriteShape::Texture;
  element.texture = texture;
  frame.ui.push_back(element);
  Draw(frame);
  // Each of the two texels spans 60 pixels, with centres at x = 30 and 90. Sampling at 15 and 105
  // stays clear of the middle, where filtering could mix red and blue.
  EXPECT_TRUE(Dominant(ColorAtPixel({15, 30}), kRed));
  EXPECT_TRUE(Dominant(ColorAtPixel({105, 30}), kBlue));
  renderer().DestroyTexture(texture);
  Draw(frame);  // a destroyed texture leaves the flat tint
  // The frame still holds the old id. High green tells the white tint from the red texel, whose
  // green is 0.
  EXPECT_GT(ColorAtPixel({15, 30}).g, 0.9f);
}

TEST_F(RenderUi, InterfaceCoversTheWorld) {
  FrameDesc frame = NeutralFrame();
  frame.balls.push_back({glm::vec3(0.0f), 1.0f, Color(0.1f, 0.2f, 0.95f, 1.0f)});
  // Spans x 60 to 100 and y 108 to 148, around the middle of the 160 by 256 image.
  frame.ui.push_back(Rect({60, 108}, {40, 40}, kUiGreen));
  Draw(frame);
  EXPECT_TRUE(Dominant(ColorAtPixel({80, 128}), kGreen));
}

TEST_F(RenderUi, TextDrawsItsGlyphsInItsColour) {
  if (!renderer().HasText()) GTEST_SKIP() << "no font";
  const auto countWhite = [&](const std::string& text) {
    FrameDesc frame = NeutralFrame();
    // The zero image colour adds no bright pixels of its own, so only glyphs are counted.
    UiElementDesc label = Rect({0, 60}, {160, 120}, Color(0.0f));
    label.text = text;
    label.textStyle.size = 90.0f;
    frame.ui.push_back(label);
    Draw(frame);
    int white = 0;
    // Scans the same 160 by 120 pixels that the label's rect covers.
    for (int y = 60; y < 180; ++y) {
      for (int x = 0; x < 160; ++x) white += ColorAtPixel(glm::vec2(x, y)).g > 0.9f ? 1 : 0;
    }
    return white;
  };
  EXPECT_EQ(countWhite(""), 0);
  const int one = countWhite("1");
  const int eights = countWhite("88");
  EXPECT_GT(one, 150);
  // An 8 has more ink than a 1, so two of them must cover more than twice as much.
  EXPECT_GT(eights, 2 * one);
}

}  // namespace
}  // namespace gfx::testing
