// Where touches and clicks land in the engine's screen (drawable pixels, origin bottom-left).
#include <gtest/gtest.h>

#include "host/press_mapping.h"

namespace host {
namespace {

constexpr PixelSize kWindow{540, 960};
constexpr PixelSize kHighDensity{1080, 1920};  // the same window on a 2x screen

TEST(PressMapping, ClicksFlipToTheBottomLeftOriginAndScaleToDrawablePixels) {
  // The y flip subtracts from the window's height: 960 - 0 = 960, and for the next click 960 - 900
  // = 60.
  EXPECT_EQ(PressFromWindowPoint({0.0f, 0.0f}, kWindow, kWindow), glm::vec2(0.0f, 960.0f));
  EXPECT_EQ(PressFromWindowPoint({100.0f, 900.0f}, kWindow, kWindow), glm::vec2(100.0f, 60.0f));
  // The flipped point (100, 60) doubles on each axis, since 1080 / 540 and 1920 / 960 are both 2.
  EXPECT_EQ(PressFromWindowPoint({100.0f, 900.0f}, kWindow, kHighDensity), glm::vec2(200.0f, 120.0f));
}

TEST(PressMapping, TouchesAreFractionsOfTheWindow) {
  // 0.5 * 1080 = 540 across; y is flipped before scaling, so (1 - 0.25) * 1920 = 1440.
  EXPECT_EQ(PressFromTouch({0.5f, 0.25f}, kHighDensity), glm::vec2(540.0f, 1440.0f));
  EXPECT_EQ(PressFromTouch({0.0f, 1.0f}, kWindow), glm::vec2(0.0f, 0.0f));
}

TEST(PressMapping, WindowPointsRoundTrip) {
  for (const PixelSize drawable : {kWindow, kHighDensity}) {
    const glm::vec2 press(321.0f, 123.0f);
    // Exact equality holds because halving 321 and 123 loses nothing in a float.
    EXPECT_EQ(PressFromWindowPoint(WindowPointFromPress(press, kWindow, drawable), kWindow, drawable), press);
  }
}

TEST(PressMapping, UnknownSizesMapOneToOne) {
  EXPECT_EQ(PressFromWindowPoint({10.0f, 20.0f}, {0, 0}, {100, 100}), glm::vec2(10.0f, 80.0f));
}

}  // namespace
}  // namespace host
