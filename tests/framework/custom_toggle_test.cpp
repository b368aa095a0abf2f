// The sprite-swapping toggle: pictures after enabling and clicking, and state set from code.
#include <memory>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "framework/extends/custom_toggle.h"
#include "support/engine_test.h"

namespace vesk::testing {
namespace {

using framework::extends::CustomToggle;

class CustomToggleTest : public test_support::EngineTest {
 protected:
  // Builds the toggle with its check and background images; hooks run when the build closes.
  CustomToggle& MakeToggle(bool startsOn, engine::Color color = engine::Color(0.0f)) {
    // The build stays open while the fields are filled, so the enable hook sees the images,
    // sprites, tint and starting state together when EndBuild runs it.
    scene().BeginBuild();
    engine::SceneObject& root = scene().CreateObject("toggle");
    CustomToggle& toggle = root.Add<CustomToggle>();
    check = &scene().CreateObject("check", &root.transform()).Add<engine::Image>();
    background = &scene().CreateObject("background", &root.transform()).Add<engine::Image>();
    toggle.graphic = check;
    toggle.targetGraphic = background;
    toggle.OnSprite = onSprite;
    toggle.OffSprite = offSprite;
    toggle.Color = color;
    toggle.SetIsOn(startsOn);
    scene().EndBuild();
    return toggle;
  }

  // While on, the background has no sprite and an alpha of 0, so only the check image shows.
  void ExpectOnPictures() const {
    EXPECT_EQ(check->sprite, onSprite);
    EXPECT_EQ(background->sprite, nullptr);
    EXPECT_EQ(background->color.a, 0.0f);
  }

  // The two sprites are separate shared objects, and the tests compare the pointers, not the
  // names.
  engine::SpritePtr onSprite = std::make_shared<engine::Sprite>(engine::Sprite{"on"});
  engine::SpritePtr offSprite = std::make_shared<engine::Sprite>(engine::Sprite{"off"});
  // Both stay null until MakeToggle fills them, so a test must call it before looking at the
  // pictures.
  engine::Image* check = nullptr;
  engine::Image* background = nullptr;
};

TEST_F(CustomToggleTest, StartingOnShowsTheOnSpriteOverAnInvisibleBackground) {
  MakeToggle(true);
  ExpectOnPictures();
}

TEST_F(CustomToggleTest, OneClickShowsTheOffSpriteInOpaqueBlackWhenNoColourWasSet) {
  CustomToggle& toggle = MakeToggle(true);
  // Starts as true so that the false expected below can only come from the handler.
  bool raised = true;
  toggle.onValueChanged.Add({this, {1}}, [&](bool on) { raised = on; });
  toggle.OnPointerClick();
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(raised);
  EXPECT_EQ(background->sprite, offSprite);
  // MakeToggle's default tint is zero in red, green and blue, so raising only the alpha to 1 gives
  // opaque black.
  EXPECT_EQ(background->color, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(check->sprite, onSprite);  // left alone while off
}

TEST_F(CustomToggleTest, ClickingBackOnHidesTheBackgroundAgain) {
  CustomToggle& toggle = MakeToggle(true);
  toggle.OnPointerClick();
  toggle.OnPointerClick();
  // The second click must also remove the off sprite from the background, not just hide it through
  // the alpha.
  ExpectOnPictures();
}

TEST_F(CustomToggleTest, OnlyTheAlphaOfTheTintIsWritten) {
  // The tint's own alpha of 0.3 never shows: it becomes 1 while off and 0 while on, and the other
  // three channels stay as given.
  CustomToggle& toggle = MakeToggle(false, {0.8f, 0.4f, 0.2f, 0.3f});
  EXPECT_EQ(background->color, engine::Color(0.8f, 0.4f, 0.2f, 1.0f));
  toggle.OnPointerClick();
  EXPECT_EQ(background->color, engine::Color(0.8f, 0.4f, 0.2f, 0.0f));
}

TEST_F(CustomToggleTest, StateSetFromCodeShowsOnlyAfterTheNextEnable) {
  CustomToggle& toggle = MakeToggle(true);
  toggle.SetIsOn(false);
  // SetIsOn alone leaves the pictures as they were, even though the state is now off.
  ExpectOnPictures();
  // Switching the object off and on runs the enable hook again, which draws the pictures from the
  // current state.
  toggle.object().SetSwitchedOn(false);
  toggle.object().SetSwitchedOn(true);
  EXPECT_EQ(background->sprite, offSprite);
  EXPECT_EQ(background->color.a, 1.0f);
}

}  // namespace
}  // namespace vesk::testing
