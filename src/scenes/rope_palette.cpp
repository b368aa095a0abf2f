#include "scenes/rope_palette.h"

namespace scenes {

RopeSpawner::RopeMainColor RopePalette() {
  // Sunlit ochre near the surface, then moss, then deep teal, then violet in the depths; each
  // gradient runs from light to dark.
  auto gradient = [](glm::vec3 light, glm::vec3 dark) {
    RopeSpawner::RopeGradientColors colors;
    for (int shade = 0; shade < RopeSpawner::kShadesPerGradient; ++shade) {
      const float t = static_cast<float>(shade) / static_cast<float>(RopeSpawner::kShadesPerGradient - 1);
      colors.ropeGradientColors.push_back({glm::mix(light, dark, t), 1.0f});
    }
    return colors;
  };
  RopeSpawner::RopeMainColor table;
  table.ropeGradientColorList = {
      gradient({1.00f, 0.82f, 0.45f}, {0.85f, 0.50f, 0.20f}),
      gradient({0.65f, 0.90f, 0.45f}, {0.25f, 0.60f, 0.30f}),
      gradient({0.40f, 0.85f, 0.85f}, {0.10f, 0.45f, 0.60f}),
      gradient({0.75f, 0.60f, 1.00f}, {0.45f, 0.25f, 0.75f}),
  };
  return table;
}

}  // namespace scenes
