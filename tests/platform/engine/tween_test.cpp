/*
 * Checks that tweens move a transform over game time, call back on completion, and end with their
 * target. Each fixture test creates a tween on one shared scene object, runs a counted number of
 * 60 fps frames, and reads the position or a flag set by the callback. The exact frame counts
 * matter, since they pin down the frame in which a tween first advances and the one in which it
 * finishes. The easing curves are checked directly, without an engine.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine::testing {
namespace {

class TweenTest : public EngineTest {
 protected:
  SceneObject& object = scene().CreateObject("moving");
};

TEST_F(TweenTest, MoveReachesTargetAfterItsDurationAndThenCallsBack) {
  int completions = 0;
  engine.Tweens().MoveY(object.transform(), 5.0f, 1.0f).OnComplete([&] { ++completions; });
  // One second is 60 frames, so this stops one short. Even at an even pace y would be 5 * 59 / 60,
  // about 4.917, hence the 4.9 bound below.
  Frames(59);  // made between frames: it advances from the next frame on
  EXPECT_EQ(completions, 0);
  EXPECT_GT(object.transform().Position().y, 4.9f);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(object.transform().Position().y, 5.0f);
  Frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ChainedTweensAddUpAndFreezeAtTimeScaleZero) {
  bool done = false;
  engine.Tweens().MoveZ(object.transform(), 1.5f, 0.1f).SetEase(tween::Ease::InOutBounce).OnComplete([&] {
    engine.Tweens().MoveY(object.transform(), 20.0f, 2.0f).OnComplete([&] { done = true; });
  });
  Frames(1);
  engine.GetTime().SetTimeScale(0.0f);
  const float zBefore = object.transform().Position().z;
  Frames(300);
  EXPECT_FLOAT_EQ(object.transform().Position().z, zBefore) << "time scale 0 holds the tween";
  engine.GetTime().SetTimeScale(1.0f);
  // The first move takes 6 frames and the second 120, 126 in all. One ran before the freeze and
  // the 300 frozen ones do not count, so 124 more leave exactly one to go.
  Frames(124);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done) << "0.1 s + 2 s of running game time; the second move starts the frame after the first ends";
  EXPECT_FLOAT_EQ(object.transform().Position().z, 1.5f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameAdvancesFromTheNextFrame) {
  struct Mover : Component {
    bool moved = false;
    void OnFrame() override {
      // Without this flag a new tween would be made in every frame.
      if (moved) return;
      moved = true;
      engine().Tweens().MoveX(transform(), 1.0f, 1.0f / 60.0f);
    }
  };
  Mover& mover = object.Add<Mover>();
  Frames(1);
  EXPECT_TRUE(mover.moved);
  // The tween lasts a single frame, so had it advanced in the frame that made it, x would already
  // be 1.
  EXPECT_FLOAT_EQ(object.transform().Position().x, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(object.transform().Position().x, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsWithoutCallingBack) {
  bool called = false;
  engine.Tweens().MoveX(object.transform(), 3.0f, 0.5f).OnComplete([&] { called = true; });
  Frames(5);
  scene().DestroyNow(object);
  // The tween had 25 of its 30 frames left, so 60 is ample time for a wrong callback to show.
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  using tween::Ease;
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                    Ease::InOutCubic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
    EXPECT_NEAR(tween::Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(tween::Evaluate(ease, 1.0f), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(tween::Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
  EXPECT_GT(tween::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
}

}  // namespace
}  // namespace engine::testing
