/*
 * Clamps a window's aspect ratio into the portrait range by shrinking one side and keeping the
 * other.
 */
#include "host/portrait_fit.h"

#include <cmath>

namespace host {

WindowShape FitPortrait(WindowShape shape) {
  if (shape.width <= 0 || shape.height <= 0) return shape;
  const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
  // Too wide: 1000 by 800 becomes 450 by 800.
  if (aspect > kWidestPortrait)
    return {static_cast<int>(std::lround(static_cast<float>(shape.height) * kWidestPortrait)), shape.height};
  // Too narrow: 300 by 900 becomes 300 by 700.
  if (aspect < kNarrowestPortrait)
    return {shape.width, static_cast<int>(std::lround(static_cast<float>(shape.width) / kNarrowestPortrait))};
  return shape;
}

}  // namespace host
