// Screen canvases as frame UI: drawing order, rectangles for phone shapes, colours and shapes of
// images, text sizes, hidden parts, animated poses, and agreement with the hit test.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "engine/ui_hit_test.h"
#include "gfx/scene/scene_contents.h"
#include "gfx/scene/screen_ui.h"

namespace gfx {
namespace {

constexpr glm::vec2 kReference{1080.0f, 1920.0f};
constexpr glm::vec2 kPhone916{540.0f, 960.0f};
constexpr glm::vec2 kPhone921{540.0f, 1260.0f};
const engine::Color kPanelTint{1.0f, 1.0f, 1.0f, 0.5f};
const engine::Color kPanelSprite{0.2f, 0.4f, 0.6f, 1.0f};

engine::SpritePtr MakeSprite(engine::Color color, engine::Sprite::Shape shape) {
  return std::make_shared<const engine::Sprite>(engine::Sprite{"test", color, shape});
}

class ScreenUiTest : public ::testing::Test {
 protected:
  ScreenUiTest() {
    // Made first but sorted above the main canvas, so it must come out last.
    engine::SceneObject& overlay = scene().CreateObject("Overlay");
    auto& overlayCanvas = overlay.Add<engine::Canvas>();
    overlayCanvas.sortingOrder = 5;
    overlayCanvas.referenceResolution = kReference;
    Element("Overlay Image", overlay, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}).Add<engine::Image>();

    engine::SceneObject& root = scene().CreateObject("Canvas");
    root.Add<engine::Canvas>().referenceResolution = kReference;
    engine::SceneObject& panel = scene().CreateObject("Panel", &root.transform());
    auto& rect = panel.Add<engine::ScreenRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.offsetMin = rect.offsetMax = {0.0f, 0.0f};
    auto& panelImage = panel.Add<engine::Image>();
    panelImage.sprite = MakeSprite(kPanelSprite, engine::Sprite::Shape::RoundedRect);
    panelImage.color = kPanelTint;

    engine::SceneObject& sell = Element("Sell", panel, {0.5f, 0.0f}, {0.0f, 200.0f}, {300.0f, 200.0f});
    sell.Add<engine::Image>().sprite = MakeSprite(engine::colors::kWhite, engine::Sprite::Shape::Rect);
    sellButton = &sell.Add<engine::Button>();
    auto& caption = sell.Add<engine::TextLabel>();
    caption.text = "SELL";
    caption.fontSize = 60.0f;

    Element("Hidden", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}).Add<engine::Image>();
    scene().FindByName("Hidden")->SetSwitchedOn(false);

    auto& ring = Element("Ring", panel, {0.0f, 1.0f}, {100.0f, -100.0f}, {90.0f, 90.0f}).Add<engine::Image>();
    ring.sprite = MakeSprite(engine::colors::kWhite, engine::Sprite::Shape::Circle);
    ring.fill = engine::Image::Fill::Radial;
    ring.fillShare = 0.3f;
    auto& ball = Element("Ball", panel, {0.0f, 1.0f}, {100.0f, -100.0f}, {60.0f, 60.0f}).Add<engine::Image>();
    ball.sprite = MakeSprite(engine::colors::kWhite, engine::Sprite::Shape::Circle);

    engine::SceneObject& toggleObject = Element("Toggle", panel, {0.5f, 0.5f}, {0.0f, 300.0f}, {80.0f, 80.0f});
    auto& toggle = toggleObject.Add<engine::Toggle>();
    toggle.graphic = Element("Check", toggleObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}).Add<engine::Image>();
    toggle.SetIsOn(false);
  }

  engine::Scene& scene() { return engine.GetScene(); }

  engine::SceneObject& Element(const char* name, engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size) {
    engine::SceneObject& object = scene().CreateObject(name, &parent.transform());
    object.Add<engine::ScreenRect>().Place(anchor, position, size);
    return object;
  }

  std::vector<UiElementDesc> Draw(glm::vec2 screen, const UiPoseTable& poses = {}) {
    const SceneContents& contents = scanner.Scan(scene());
    std::vector<UiElementDesc> ui;
    AppendScreenUi(contents.canvases, screen, poses, ui);
    return ui;
  }

  SceneScanner scanner;

  engine::Engine engine;
  engine::Button* sellButton = nullptr;
};

TEST_F(ScreenUiTest, ElementsComeInLayoutOrderWithTheHigherCanvasLastAndHiddenPartsLeftOut) {
  const std::vector<UiElementDesc> ui = Draw(kPhone916);
  // Panel, sell, ring, ball; the inactive image and the switched-off toggle graphic are left out.
  ASSERT_EQ(ui.size(), 5u);
  EXPECT_EQ(ui[1].text, "SELL");
  EXPECT_EQ(ui[2].fill, FillMode::Radial);
  EXPECT_EQ(ui[4].size, glm::vec2(50.0f));  // the overlay canvas's image, at half scale

  scene().FindFirst<engine::Toggle>()->SetIsOn(true);
  EXPECT_EQ(Draw(kPhone916).size(), 6u);
}

TEST_F(ScreenUiTest, ImagesKeepTheirSpriteColourTintAndShape) {
  const std::vector<UiElementDesc> ui = Draw(kPhone916);
  EXPECT_EQ(ui[0].imageColor, kPanelSprite * kPanelTint);
  EXPECT_EQ(ui[0].sprite, SpriteShape::RoundedRect);
  EXPECT_GT(ui[0].cornerRadius, 0.0f);
  EXPECT_EQ(ui[1].cornerRadius, 0.0f);      // a plain rectangle
  EXPECT_GT(ui[1].shadow, 0.0f);            // a button stands off the screen
  EXPECT_EQ(ui[2].sprite, SpriteShape::Circle);  // a ring with a fill stays flat
  EXPECT_FLOAT_EQ(ui[2].fillShare, 0.3f);
  EXPECT_EQ(ui[3].sprite, SpriteShape::Ball);    // a whole round picture is shaded like a ball
}

struct ShapeCase {
  glm::vec2 screen;
  glm::vec2 sellTopLeft;
  friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.screen.x << "x" << c.screen.y; }
};

class ScreenShapes : public ScreenUiTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapes, RectanglesFollowTheLayoutForTheScreenAndMatchTheHitTest) {
  const ShapeCase& c = GetParam();
  const std::vector<UiElementDesc> ui = Draw(c.screen);
  EXPECT_EQ(ui[0].size, c.screen);
  EXPECT_EQ(ui[1].position, c.sellTopLeft);
  EXPECT_EQ(ui[1].size, glm::vec2(150.0f, 100.0f));
  EXPECT_FLOAT_EQ(ui[1].textStyle.size, 30.0f);
  // A press where the button is drawn reaches it.
  const std::optional<engine::Rect> rect = ScreenRectOf(sellButton->object(), c.screen);
  ASSERT_TRUE(rect);
  EXPECT_EQ(engine::ButtonAt(scene(), rect->Center(), c.screen), sellButton);
  const glm::vec2 drawnCentre = ui[1].position + 0.5f * ui[1].size;
  EXPECT_EQ(rect->Center(), glm::vec2(drawnCentre.x, c.screen.y - drawnCentre.y));
}

// The sell button sits 100 to 300 canvas pixels above the bottom, centred: on a 540-wide screen
// that is 150 px wide at x 195, its top 150 px above the bottom edge.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(ShapeCase{kPhone916, {195.0f, 810.0f}},
                                           ShapeCase{kPhone921, {195.0f, 1110.0f}}));

TEST_F(ScreenUiTest, ADisabledCanvasIsNeitherDrawnNorPressed) {
  const glm::vec2 sellCentre = ScreenRectOf(sellButton->object(), kPhone916)->Center();
  ASSERT_EQ(engine::ButtonAt(scene(), sellCentre, kPhone916), sellButton);
  scene().FindByName("Canvas")->Find<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(Draw(kPhone916).size(), 1u);  // the overlay's image alone
  EXPECT_EQ(engine::ButtonAt(scene(), sellCentre, kPhone916), nullptr);
}

TEST_F(ScreenUiTest, AnAnimatedElementIsScaledAboutItsCentreWithItsChildren) {
  auto& animator = scene().FindByName("Panel")->Add<engine::Animator>();
  animator.state = "Open";
  const std::vector<UiElementDesc> still = Draw(kPhone916);
  const std::vector<UiElementDesc> posed = Draw(kPhone916, {{"Open", {.fromScale = 2.0f, .toScale = 2.0f}}});
  const glm::vec2 centre = 0.5f * kPhone916;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(posed[i].size, 2.0f * still[i].size);
    EXPECT_EQ(posed[i].position - centre, 2.0f * (still[i].position - centre));
  }
  EXPECT_FLOAT_EQ(posed[1].textStyle.size, 2.0f * still[1].textStyle.size);
  EXPECT_EQ(posed[4].size, still[4].size);  // another canvas: untouched
}

}  // namespace
}  // namespace gfx
