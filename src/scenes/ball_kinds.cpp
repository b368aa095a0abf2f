#include "scenes/ball_kinds.h"

namespace scenes {

const std::array<BallKind, kBallKindCount>& BallKinds() {
  // Hues walk around the wheel with alternating lightness so neighbours never look alike.
  static const std::array<BallKind, kBallKindCount> kinds = {{
      {"Pebble", {0.93f, 0.93f, 0.90f, 1}},
      {"Lemon", {1.00f, 0.86f, 0.20f, 1}},
      {"Tangerine", {1.00f, 0.55f, 0.10f, 1}},
      {"Cherry", {0.90f, 0.15f, 0.20f, 1}},
      {"Bubblegum", {1.00f, 0.45f, 0.75f, 1}},
      {"Grape", {0.60f, 0.30f, 0.90f, 1}},
      {"Ocean", {0.15f, 0.45f, 0.95f, 1}},
      {"Sky", {0.40f, 0.80f, 1.00f, 1}},
      {"Mint", {0.35f, 0.95f, 0.70f, 1}},
      {"Leaf", {0.20f, 0.70f, 0.25f, 1}},
      {"Lime", {0.70f, 0.95f, 0.20f, 1}},
      {"Bronze", {0.75f, 0.50f, 0.25f, 1}},
      {"Rust", {0.65f, 0.25f, 0.15f, 1}},
      {"Coral", {1.00f, 0.50f, 0.45f, 1}},
      {"Plum", {0.50f, 0.10f, 0.40f, 1}},
      {"Teal", {0.05f, 0.60f, 0.60f, 1}},
      {"Silver", {0.75f, 0.78f, 0.82f, 1}},
      {"Gold", {1.00f, 0.78f, 0.10f, 1}},
      {"Ruby", {0.75f, 0.00f, 0.25f, 1}},
      {"Diamond", {0.75f, 0.95f, 1.00f, 1}},
  }};
  return kinds;
}

engine::Color TrailColorOf(const BallKind& kind) {
  // The ball's own colour, a touch lighter, and half see-through even at its head.
  const glm::vec3 light = glm::mix(glm::vec3(kind.color), glm::vec3(1.0f), 0.15f);
  return {light, 0.5f};
}

}  // namespace scenes
