#pragma once
// Animated poses of screen elements: an element whose animator is in a state listed in the pose
// table is drawn scaled about its centre and faded, easing from the pose's start to its end over
// the state's first seconds. Its children follow. The table is the scene's animation data, keyed
// by animator state name.
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace gfx {

struct UiPose {
  float fromScale = 1.0f;
  float toScale = 1.0f;
  float fromAlpha = 1.0f;
  float toAlpha = 1.0f;
  float seconds = 0.0f;  // 0: the end pose at once
  float overshoot = 0.0f;  // > 0: swings past the end pose and back (a bounce); about 1.7 is lively
};

using UiPoseTable = std::map<std::string, UiPose, std::less<>>;

// A screen-space mapping p -> p * scale + offset with an opacity factor; composes down the tree.
struct UiPlacement {
  float scale = 1.0f;
  glm::vec2 offset{0.0f};
  float alpha = 1.0f;

  glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
  // This placement applied after `inner`.
  UiPlacement After(const UiPlacement& inner) const {
    return {scale * inner.scale, inner.offset * scale + offset, alpha * inner.alpha};
  }
};

// The pose `seconds` into its state, as a placement scaling about pivot (screen pixels).
UiPlacement PoseAt(const UiPose& pose, float secondsInState, glm::vec2 pivot);

}  // namespace gfx
