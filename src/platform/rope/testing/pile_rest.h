#pragma once

#include "rope/testing/scene_desc.h"

namespace rope::testing {

// How fast a dropped pile comes to rest: the pile counts as formed at the first step, once the
// balls have started falling, with no ball faster than kLandedSpeed (every ball has landed);
// `secondsAfter` later, the share of its balls still faster than kRestSpeed.
struct PileRest {
  float formedAt = -1.0f;  // seconds after the drop; < 0 if the pile never formed
  float movingShare = 1.0f;

  static constexpr float kLandedSpeed = 1.0f;  // units per second
  static constexpr float kRestSpeed = 0.01f;   // 1 cm/s
  static constexpr float kLongestLanding = 20.0f;  // seconds allowed for the pile to form
};

PileRest MeasurePileRest(const SceneDesc& desc, float secondsAfter);

}  // namespace rope::testing
