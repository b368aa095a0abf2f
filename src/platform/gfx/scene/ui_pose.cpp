#include "gfx/scene/ui_pose.h"

#include <algorithm>

namespace gfx {

UiPlacement PoseAt(const UiPose& pose, float secondsInState, glm::vec2 pivot) {
  const float progress = pose.seconds > 0.0f ? std::clamp(secondsInState / pose.seconds, 0.0f, 1.0f) : 1.0f;
  // Ease out, quick at first and settling into the end pose; with overshoot it passes the end
  // pose and comes back ("back" easing), which reads as a bounce.
  const float u = progress - 1.0f;  // -1 at the start of the state, 0 at the end
  const float eased = 1.0f + (pose.overshoot + 1.0f) * u * u * u +
                      pose.overshoot * u * u;
  UiPlacement placement;
  placement.scale = pose.fromScale + (pose.toScale - pose.fromScale) * eased;
  placement.offset = pivot * (1.0f - placement.scale);
  placement.alpha = std::clamp(pose.fromAlpha + (pose.toAlpha - pose.fromAlpha) * eased, 0.0f, 1.0f);
  return placement;
}

}  // namespace gfx
