/*
 * Converts window points and touch fractions to engine screen points, and screen points back to
 * window points, by scaling to drawable pixels and flipping y.
 */
#include "host/press_mapping.h"

namespace host {
namespace {

// Drawable pixels per window unit on each axis; 1 when either size is unknown.
glm::vec2 PixelsPerUnit(PixelSize window, PixelSize drawable) {
  if (window.width <= 0 || window.height <= 0 || drawable.width <= 0 || drawable.height <= 0) return glm::vec2(1.0f);
  return drawable.AsVec() / window.AsVec();
}

}  // namespace

glm::vec2 PressFromWindowPoint(glm::vec2 windowPoint, PixelSize window, PixelSize drawable) {
  // Scaling comes first because the flip needs pixels: with a 540 by 960 window on a 1080 by 1920
  // drawable, (100, 200) becomes pixel (200, 400) and press (200, 1520).
  const glm::vec2 pixel = windowPoint * PixelsPerUnit(window, drawable);
  return {pixel.x, static_cast<float>(drawable.height) - pixel.y};
}

glm::vec2 PressFromTouch(glm::vec2 normalised, PixelSize drawable) {
  const glm::vec2 size = drawable.AsVec();
  return {normalised.x * size.x, (1.0f - normalised.y) * size.y};
}

glm::vec2 WindowPointFromPress(glm::vec2 press, PixelSize window, PixelSize drawable) {
  const glm::vec2 pixel(press.x, static_cast<float>(drawable.height) - press.y);
  return pixel / PixelsPerUnit(window, drawable);
}

}  // namespace host
