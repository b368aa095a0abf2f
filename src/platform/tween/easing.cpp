/*
 * Turns a progress value into an eased one with pure functions that share no state. Evaluate
 * clamps its input, then picks a formula; the three bounce curves are all built from OutBounce.
 */
#include "tween/easing.h"

#include <algorithm>

namespace tween {
namespace {

float OutBounce(float t) {
  // Four parabolic hops, the classic bounce curve.
  constexpr float n = 7.5625f;
  // n is d squared, so each hop equals (d*t - centre)^2 plus its offset and meets its neighbour at
  // 1. For t = 0.5 the second hop gives (1.375 - 1.5)^2 + 0.75 = 0.765625.
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a bounce at half size: t = 0.25 gives (1 - 0.765625) * 0.5 = 0.1171875.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace tween
