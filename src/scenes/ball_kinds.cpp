#include "scenes/ball_kinds.h"

namespace scenes {

const std::array<BallKind, kBallKindCount>& BallKinds() {
  // Hues walk around the wheel with alternating lightness so neighbours never look alike;
  // values grow by about a third per kind.
  static const std::array<BallKind, kBallKindCount> kinds = {{
      {"Pebble", {0.93f, 0.93f, 0.90f, 1}, 1},
      {"Lemon", {1.00f, 0.86f, 0.20f, 1}, 2},
      {"Tangerine", {1.00f, 0.55f, 0.10f, 1}, 3},
      {"Cherry", {0.90f, 0.15f, 0.20f, 1}, 5},
      {"Bubblegum", {1.00f, 0.45f, 0.75f, 1}, 7},
      {"Grape", {0.60f, 0.30f, 0.90f, 1}, 10},
      {"Ocean", {0.15f, 0.45f, 0.95f, 1}, 14},
      {"Sky", {0.40f, 0.80f, 1.00f, 1}, 19},
      {"Mint", {0.35f, 0.95f, 0.70f, 1}, 26},
      {"Leaf", {0.20f, 0.70f, 0.25f, 1}, 35},
      {"Lime", {0.70f, 0.95f, 0.20f, 1}, 47},
      {"Bronze", {0.75f, 0.50f, 0.25f, 1}, 63},
      {"Rust", {0.65f, 0.25f, 0.15f, 1}, 84},
      {"Coral", {1.00f, 0.50f, 0.45f, 1}, 112},
      {"Plum", {0.50f, 0.10f, 0.40f, 1}, 150},
      {"Teal", {0.05f, 0.60f, 0.60f, 1}, 200},
      {"Silver", {0.75f, 0.78f, 0.82f, 1}, 267},
      {"Gold", {1.00f, 0.78f, 0.10f, 1}, 356},
      {"Ruby", {0.75f, 0.00f, 0.25f, 1}, 475},
      {"Diamond", {0.75f, 0.95f, 1.00f, 1}, 633},
  }};
  return kinds;
}

engine::Color TrailColorOf(const BallKind& kind) {
  // The ball's own colour, a touch lighter, and half see-through even at its head.
  const glm::vec3 light = glm::mix(glm::vec3(kind.color), glm::vec3(1.0f), 0.15f);
  return {light, 0.5f};
}

}  // namespace scenes
