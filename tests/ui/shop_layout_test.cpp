// The game scene's screen on portrait screens of several shapes: every shop button can be
// pressed where it shows, the shop row stays clear of the banner, and the advertising service
// holds its three ad components.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/stored_keys.h"
#include "sdk/ads/ad_size.h"
#include "services/ad_banner.h"
#include "services/ad_interstitial.h"
#include "services/ad_rewarded.h"
#include "services/service_advertisement.h"
#include "support/case_name.h"
#include "support/game_test.h"
#include "ui/away_notice.h"
#include "ui/notice_panel.h"
#include "ui/privacy_notice.h"

namespace shop_testing {

namespace keys = vesk::game::keys;
using ShopTest = test_support::GameTest;

namespace {

// Lays the shop out on several portrait screens and checks its rectangles in canvas units, not in
// screen pixels. Each layout test launches the scene, sets the screen size before the first frame,
// and then converts every measure through the canvas that holds the sell button. The button test
// also sends real presses through the hit test, so a button that is drawn but covered fails. A
// last test, without a screen parameter, checks how the advertising service is wired to its
// components.
struct ScreenCase {
  const char* name;
  glm::vec2 size;
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

class ShopLayoutTest : public ShopTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShopLayoutTest, EveryShopButtonTakesThePressesOnItAndClearsTheBanner) {
  Launch();
  eng().SetScreenSize(GetParam().size);
  // Enough cash to keep the greying from disabling the buy and income buttons.
  prefs().SetInt(keys::kTotalCash, 100000);
  Frames(2);
  const engine::Canvas& canvas = *engine::CanvasOf(ui().sellButton->object());
  const glm::vec2 canvasSize = engine::CanvasSizeFor(canvas, GetParam().size);
  // The banner's height is scaled by canvas width over screen width to compare it with canvas
  // rectangles. On a canvas half as wide as the screen, a banner 100 high would count as 50.
  const float bannerHeight = static_cast<float>(
      sdk::ads::AdSize::AnchoredAdaptiveFullWidth(static_cast<int>(GetParam().size.x)).height) *
                             canvasSize.x / GetParam().size.x;
  // The settings button must stay last: its press opens the panel, which covers the shop and would
  // make the presses on the other buttons fail.
  for (const engine::Ref<engine::Button>* button :
       {&ui().sellButton, &ui().buyBallButton, &ui().incomeUpgradeButton, &ui().settingsButton}) {
    const engine::Rect rect = engine::CanvasRectOf((*button)->object(), canvasSize);
    EXPECT_GE(rect.min.x, 0.0f) << (*button)->object().Name();
    EXPECT_LE(rect.max.x, canvasSize.x) << (*button)->object().Name();
    EXPECT_LE(rect.max.y, canvasSize.y) << (*button)->object().Name();
    // Canvas y grows upwards and the banner lies at the bottom, so the button's lower edge is the
    // one to clear it.
    EXPECT_GT(rect.min.y, bannerHeight) << (*button)->object().Name();
    EXPECT_TRUE(Press(*button)) << (*button)->object().Name();
  }
}

// The comparisons are strict, so rectangles that only touch do not overlap: spans 0 to 10 and 10
// to 20 fail the test 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The renderer shrinks a label's text into its rect, so a rect on its plate and clear of the
// plate's pictures keeps even the longest number off the coin and inside the plate.
TEST_P(ShopLayoutTest, EveryLabelSitsInsideItsPlateAndClearOfThePicturesBesideIt) {
  Launch();
  eng().SetScreenSize(GetParam().size);
  Frames(2);
  const engine::Canvas& canvas = *engine::CanvasOf(ui().sellButton->object());
  const glm::vec2 canvasSize = engine::CanvasSizeFor(canvas, GetParam().size);
  int checked = 0;
  for (const engine::TextLabel* label : eng().GetScene().FindAll<engine::TextLabel>()) {
    // Labels on other canvases are skipped because canvasSize holds for this canvas only; a label
    // without a parent has no plate.
    if (engine::CanvasOf(label->object()) != &canvas || !label->object().transform().Parent()) continue;
    const engine::SceneObject& plate = label->object().transform().Parent()->object();
    if (!plate.Find<engine::Image>() || !plate.Find<engine::ScreenRect>()) continue;
    const engine::Rect rect = engine::CanvasRectOf(label->object(), canvasSize);
    const engine::Rect around = engine::CanvasRectOf(plate, canvasSize);
    const std::string name = plate.Name() + " / " + label->object().Name();
    // Half a canvas unit of slack absorbs rounding in the layout.
    EXPECT_GE(rect.min.x, around.min.x - 0.5f) << name;
    EXPECT_LE(rect.max.x, around.max.x + 0.5f) << name;
    EXPECT_GE(rect.min.y, around.min.y - 0.5f) << name;
    EXPECT_LE(rect.max.y, around.max.y + 0.5f) << name;
    for (const engine::Transform* sibling : plate.transform().Children()) {
      // The label itself is a child of the plate too and would always overlap itself; siblings
      // without an image draw no picture to run into.
      if (&sibling->object() == &label->object() || !sibling->object().Find<engine::Image>()) continue;
      EXPECT_FALSE(Overlap(rect, engine::CanvasRectOf(sibling->object(), canvasSize))) << name << " runs into "
                                                                                      << sibling->object().Name();
    }
    ++checked;
  }
  // Without this floor the test would pass if the filters above skipped every label.
  EXPECT_GE(checked, 8) << "the cash, the count, the prices, the level and the captions";
}

// The ring round the ball icon fills once per ball the stream drops; a caption under it says so.
TEST_P(ShopLayoutTest, TheRingRoundTheBallIconSaysWhatItMeasures) {
  Launch();
  eng().SetScreenSize(GetParam().size);
  Frames(2);
  const engine::Canvas& canvas = *engine::CanvasOf(ui().sellButton->object());
  const glm::vec2 canvasSize = engine::CanvasSizeFor(canvas, GetParam().size);
  const engine::SceneObject* caption = eng().GetScene().FindByName("Next Ball Caption");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->Find<engine::TextLabel>()->text, "next ball");
  const engine::Rect ring = engine::CanvasRectOf(ui().ballCornerFillImage->object(), canvasSize);
  const engine::Rect under = engine::CanvasRectOf(*caption, canvasSize);
  EXPECT_LE(under.max.y, ring.min.y + 1.0f) << "below the ring";
  EXPECT_NEAR(under.Center().x, ring.Center().x, 2.0f) << "centred under it";
  EXPECT_GT(ui().ballCornerFillImage->color.a, 0.0f);
  EXPECT_LT(ui().ballCornerFillImage->color.a, 1.0f) << "a soft ring, not a white fuse";
}

// A notice's window holds what it shows and no more than a margin round it: the away notice's two
// or three lines sit in a short window, the privacy notice's eight in a tall one, the bar fits too.
TEST_P(ShopLayoutTest, ANoticeWindowFitsItsLinesAndBar) {
  Launch();
  eng().SetScreenSize(GetParam().size);
  Frames(2);
  NoticePanel& away = *Only<AwayNotice>().notice;
  const glm::vec2 canvasSize = engine::CanvasSizeFor(*engine::CanvasOf(away.windowButton->object()), GetParam().size);
  const auto window = [&](const NoticePanel& notice) {
    return engine::CanvasRectOf(notice.windowButton->object(), canvasSize);
  };
  // Everything shown inside the window; the room below the last thing shown no deeper than above the title.
  const auto expectFits = [&](const NoticePanel& notice, const std::string& what) {
    const engine::Rect frame = window(notice);
    float lowest = frame.max.y;
    for (const engine::Ref<engine::TextLabel>& line : notice.lines) {
      if (!line->object().IsSwitchedOn()) continue;
      const engine::Rect rect = engine::CanvasRectOf(line->object(), canvasSize);
      EXPECT_GE(rect.min.y, frame.min.y) << what;
      EXPECT_LE(rect.max.y, frame.max.y) << what;
      lowest = std::min(lowest, rect.min.y);
    }
    if (notice.progress->object().IsSwitchedOn()) {
      const engine::Rect bar = engine::CanvasRectOf(notice.progress->object(), canvasSize);
      EXPECT_GE(bar.min.y, frame.min.y) << what;
      EXPECT_LT(bar.max.y, lowest) << what << ": the bar under the lines";
      lowest = bar.min.y;
    }
    const float aboveTitle = frame.max.y - engine::CanvasRectOf(notice.title->object(), canvasSize).max.y;
    EXPECT_LE(lowest - frame.min.y, aboveTitle * 2.0f) << what << ": empty room at the bottom";
  };
  away.Show("AWAY", AwayNotice::GainLines(5, 0, 20));
  expectFits(away, "two lines");
  const float twoLines = window(away).Size().y;
  Only<AwayNotice>().ShowGains(5, 2, 20);
  expectFits(away, "three lines");
  EXPECT_GT(window(away).Size().y, twoLines);
  Only<AwayNotice>().ShowProgress(0.5f);
  expectFits(away, "progress");
  away.Hide();
  ui().OpenSettings();
  ASSERT_TRUE(Press(ui().privacyPolicyButton));
  const NoticePanel& privacy = *Only<PrivacyNotice>().notice;
  expectFits(privacy, "privacy");
  EXPECT_GT(window(privacy).Size().y, window(away).Size().y);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopLayoutTest,
                         ::testing::Values(ScreenCase{"Window", {540.0f, 960.0f}}, ScreenCase{"Tall", {1080.0f, 2400.0f}},
                                           ScreenCase{"Short", {720.0f, 1280.0f}}),
                         test_support::CaseName{});

TEST_F(ShopTest, TheAdvertisingServiceHoldsTheThreeAdComponentsAndIsTheInstance) {
  Launch();
  Frames(1);
  auto& service = Only<vesk::framework::core::ServiceAdvertisement>();
  // Compared by address, so a second service in the scene that had become the instance would fail
  // here.
  EXPECT_EQ(vesk::framework::core::ServiceAdvertisement::Instance(), &service);
  EXPECT_TRUE(service.object().SurvivesSceneChange());
  EXPECT_EQ(service.adBanner.Get(), &Only<AdBanner>());
  EXPECT_EQ(service.adInterstitial.Get(), &Only<AdInterstitial>());
  EXPECT_EQ(service.adRewarded.Get(), &Only<AdRewarded>());
}

}  // namespace
}  // namespace shop_testing
