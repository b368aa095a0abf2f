// The ad network's pieces of the screen: the banner strip and the full-screen house ad.
#include <gtest/gtest.h>

#include "gfx/scene/ad_overlay.h"

namespace gfx {
namespace {

// The far edges get a hundredth of a pixel of slack for rounding in scaled sizes; the near edges
// get none.
bool Inside(glm::vec2 position, glm::vec2 size, glm::vec2 screen) {
  return position.x >= 0.0f && position.y >= 0.0f && position.x + size.x <= screen.x + 0.01f &&
         position.y + size.y <= screen.y + 0.01f;
}

TEST(Banner, SpansTheScreenAtTheBannersProportionOnItsEdge) {
  const glm::vec2 screen(1080.0f, 2340.0f);  // twice the width the banner was made for
  std::vector<UiElementDesc> ui;
  // The scale is 1080 / 540 = 2, so the height is 84 x 2 = 168. Positions count down from the top,
  // which puts a bottom banner at y 2340 - 168 = 2172.
  AppendBanner({{540.0f, 84.0f}, sdk::ads::AdPosition::Bottom}, screen, ui);
  ASSERT_FALSE(ui.empty());
  EXPECT_EQ(ui.front().size, glm::vec2(1080.0f, 168.0f));
  EXPECT_FLOAT_EQ(ui.front().position.y, screen.y - 168.0f);
  for (const UiElementDesc& element : ui) EXPECT_TRUE(Inside(element.position, element.size, screen));

  // AppendBanner adds to the list, so without this front() would still be the bottom banner's
  // element.
  ui.clear();
  AppendBanner({{540.0f, 84.0f}, sdk::ads::AdPosition::Top}, screen, ui);
  EXPECT_FLOAT_EQ(ui.front().position.y, 0.0f);
}

TEST(Banner, AnEmptySizeDrawsNothing) {
  std::vector<UiElementDesc> ui;
  // With no width there is no proportion to scale to the screen, so nothing may be added, even
  // though the height is valid.
  AppendBanner({{0.0f, 84.0f}, sdk::ads::AdPosition::Bottom}, {540.0f, 960.0f}, ui);
  EXPECT_TRUE(ui.empty());
}

class HouseAd : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(HouseAd, CoversTheScreenWithItsCloseControlInTheTopRightCorner) {
  const glm::vec2 screen = GetParam();
  std::vector<UiElementDesc> ui;
  AppendHouseAd({sdk::ads::AdFormat::Interstitial, "unit"}, screen, ui);
  ASSERT_FALSE(ui.empty());
  EXPECT_EQ(ui.front().position, glm::vec2(0.0f));
  EXPECT_EQ(ui.front().size, screen);
  // The first element is the backdrop, drawn beneath the rest, and has to be nearly opaque to hide
  // the game.
  EXPECT_GT(ui.front().imageColor.a, 0.8f);
  for (const UiElementDesc& element : ui) EXPECT_TRUE(Inside(element.position, element.size, screen));
  const ScreenBox close = HouseAdCloseControl(screen);
  // The box's left edge must be past the middle and its bottom edge within the top quarter, so the
  // whole control lies in that corner on each tested shape.
  EXPECT_GT(close.position.x, 0.5f * screen.x);
  EXPECT_LT(close.position.y + close.size.y, 0.25f * screen.y);
  bool closeDrawn = false;
  // The cross must be drawn at exactly the position HouseAdCloseControl reports. If the two
  // drifted apart, the reported box would no longer match what the player sees.
  for (const UiElementDesc& element : ui) closeDrawn |= element.position == close.position && element.text == "\u2715";
  EXPECT_TRUE(closeDrawn);
}

INSTANTIATE_TEST_SUITE_P(PortraitShapes, HouseAd,
                         ::testing::Values(glm::vec2(540.0f, 960.0f), glm::vec2(1080.0f, 2520.0f),
                                           glm::vec2(720.0f, 1280.0f)));

}  // namespace
}  // namespace gfx
