#pragma once

#include "rope/testing/scene_desc.h"

namespace rope::testing {

// Balls fired straight down onto the empty rope stack, in volleys across the whole span: each
// volley's balls are spread too far apart to meet, and each volley starts a little further along
// the rope than the last, so over all volleys the balls meet the rope on particles, between them
// and near the ends. A ball passes when it ends a volley below the top rope.
struct FastDropSettings {
  float speed = 30.0f;  // units per second, downwards
  int volleys = 10;
  int ballsPerVolley = 20;
  float height = 4.0f;  // above the top rope's anchors
  float volleySeconds = 1.5f;  // from firing to the count; the balls are removed afterwards
  float dt = 1.0f / 60.0f;     // the step the scene is run at
};

struct FastDropResult {
  int counted = 0;  // balls still in the scene at the counts: all those fired, unless one was lost
  int passed = 0;
  bool allFinite = true;
};

FastDropResult RunFastDrop(const FastDropSettings& settings);

}  // namespace rope::testing
