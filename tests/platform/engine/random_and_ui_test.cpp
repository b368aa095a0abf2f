/*
 * Checks the seeded random generator, presses on canvas buttons, and an animator's trigger-driven
 * state changes. The button tests share a fixture that builds one canvas with a 540 by 960
 * reference resolution and places buttons on it. They queue presses, run a frame to have them
 * handled, and then read counters raised by the click callbacks. The random and animator tests run
 * no frames.
 */
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "engine/ui_hit_test.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

TEST(RandomTest, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
  Random random(7);
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int side = random.Range(0, 2);
    ASSERT_TRUE(side == 0 || side == 1);
    sawZero |= side == 0;
    sawOne |= side == 1;
    const float f = random.Range(-1.5f, 1.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawZero && sawOne);
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed range gives back its first argument instead of failing, just as the empty range 5
  // to 5 does.
  EXPECT_EQ(random.Range(7, 3), 7);
  EXPECT_EQ(random.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

class HitTestTest : public EngineTest {
 protected:
  // The base fixture is built first, so scene() can be used in this initializer. MakeButton falls
  // back to this canvas when no parent is given.
  SceneObject& canvas = MakeCanvas();
  SceneObject& MakeCanvas() {
    SceneObject& object = scene().CreateObject("canvas");
    object.Add<Canvas>().referenceResolution = {540, 960};
    return object;
  }
  Button& MakeButton(const char* name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr) {
    SceneObject& object = scene().CreateObject(name, parent ? parent : &canvas.transform());
    object.Add<ScreenRect>().Place({0, 0}, center, size);
    return object.Add<Button>();
  }
};

TEST_F(HitTestTest, PressClicksTheTopmostButtonUnderIt) {
  int below = 0, above = 0;
  MakeButton("below", {100, 100}, {100, 100}).onClick.Add({}, [&] { ++below; });
  MakeButton("above", {120, 120}, {100, 100}).onClick.Add({}, [&] { ++above; });
  int fingers = 0;
  engine.Touch().onFingerDown.Add({}, [&](const input::Finger&) { ++fingers; });
  // The first button spans 50 to 150 on both axes and the second 70 to 170. So 125 lies in both
  // and only the later button counts it, 60 lies in the first alone, and 400, 800 lies in neither.
  engine.Touch().QueuePress({125, 125});
  engine.Touch().QueuePress({60, 60});
  engine.Touch().QueuePress({400, 800});
  Frames(1);
  EXPECT_EQ(fingers, 3) << "every press raises finger-down, on buttons too";
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(HitTestTest, NonInteractableOrHiddenButtonsDoNotClick) {
  int clicks = 0;
  Button& button = MakeButton("b", {100, 100}, {100, 100});
  button.onClick.Add({}, [&] { ++clicks; });
  button.acceptsPresses = false;
  engine.Touch().QueuePress({100, 100});
  Frames(1);
  // Presses are accepted again, so from here on only the switched-off object can stop the click.
  button.acceptsPresses = true;
  button.object().SetSwitchedOn(false);
  engine.Touch().QueuePress({100, 100});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Click());
}

TEST_F(HitTestTest, ScreenPixelsMapToCanvasPixels) {
  int clicks = 0;
  MakeButton("b", {270, 480}, {20, 20}).onClick.Add({}, [&] { ++clicks; });
  engine.SetScreenSize({1080, 1920});  // twice the reference: the button sits at the centre still
  // Halved to canvas units this is 270, 480, the button's centre; unscaled it would miss a button
  // only 20 wide.
  engine.Touch().QueuePress({540, 960});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST(AnimatorTest, TriggerMovesAlongItsTransitionOnce) {
  Engine engine;
  Animator& animator = engine.GetScene().CreateObject().Add<Animator>();
  animator.state = "Closed";
  animator.transitions = {{"SellButtonOpen", "", "Open"}, {"SellButtonClose", "", "Closed"}};
  animator.SetTrigger("SellButtonOpen");
  EXPECT_EQ(animator.state, "Open");
  // SetTrigger takes the transition and uses up the trigger within the call.
  EXPECT_FALSE(animator.IsTriggerSet("SellButtonOpen"));
  animator.SetTrigger("SellButtonOpen");
  EXPECT_EQ(animator.state, "Open");
  animator.SetTrigger("SellButtonClose");
  EXPECT_EQ(animator.state, "Closed");
  EXPECT_EQ(animator.TriggerParameters(), (std::vector<std::string>{"SellButtonOpen", "SellButtonClose"}));
}

}  // namespace
}  // namespace engine::testing
