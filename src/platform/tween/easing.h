#pragma once
// Easing curves: map progress t in [0, 1] to eased progress.
namespace tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Moves with no easing chosen use this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace tween
