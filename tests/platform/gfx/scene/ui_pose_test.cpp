// Animated screen poses: where they start and end, the bounce, and how placements nest.
#include <gtest/gtest.h>

#include "gfx/scene/ui_pose.h"

namespace gfx {
namespace {

constexpr glm::vec2 kPivot{100.0f, 50.0f};

TEST(UiPose, EasesFromTheStartPoseToTheEndPoseAboutThePivot) {
  const UiPose grow{.fromScale = 0.5f, .toScale = 1.5f, .fromAlpha = 0.0f, .toAlpha = 1.0f, .seconds = 0.4f};
  const UiPlacement start = PoseAt(grow, 0.0f, kPivot);
  EXPECT_FLOAT_EQ(start.scale, 0.5f);
  EXPECT_FLOAT_EQ(start.alpha, 0.0f);
  const UiPlacement end = PoseAt(grow, 10.0f, kPivot);
  EXPECT_FLOAT_EQ(end.scale, 1.5f);
  EXPECT_FLOAT_EQ(end.alpha, 1.0f);
  // The pivot stays put; a point beside it moves away by the scale.
  EXPECT_EQ(end.Apply(kPivot), kPivot);
  EXPECT_EQ(end.Apply(kPivot + glm::vec2(10.0f, 0.0f)), kPivot + glm::vec2(15.0f, 0.0f));
  // Eased out: past halfway in scale at half the time.
  EXPECT_GT(PoseAt(grow, 0.2f, kPivot).scale, 1.0f);
}

TEST(UiPose, OvershootSwingsPastTheEndPoseBeforeSettling) {
  const UiPose bounce{.fromScale = 1.0f, .toScale = 1.2f, .seconds = 0.5f, .overshoot = 2.0f};
  float largest = 0.0f;
  for (float t = 0.0f; t <= 0.5f; t += 0.01f) largest = std::max(largest, PoseAt(bounce, t, kPivot).scale);
  EXPECT_GT(largest, 1.22f);
  EXPECT_FLOAT_EQ(PoseAt(bounce, 0.5f, kPivot).scale, 1.2f);
}

TEST(UiPose, ZeroSecondsIsTheEndPoseAtOnce) {
  EXPECT_FLOAT_EQ(PoseAt({.fromScale = 0.0f, .toScale = 2.0f}, 0.0f, kPivot).scale, 2.0f);
}

TEST(UiPlacement, ChildPosesApplyInsideTheirParents) {
  const UiPlacement parent{2.0f, {10.0f, 0.0f}, 0.5f};
  const UiPlacement child{0.5f, {0.0f, 4.0f}, 0.5f};
  const UiPlacement both = parent.After(child);
  const glm::vec2 p(3.0f, 7.0f);
  EXPECT_EQ(both.Apply(p), parent.Apply(child.Apply(p)));
  EXPECT_FLOAT_EQ(both.alpha, 0.25f);
}

}  // namespace
}  // namespace gfx
