#pragma once
// Where a touch or click lands in the engine's screen: drawable pixels with the origin at the
// bottom-left and y up. Windows report mouse points in window units (fewer than pixels on a
// high-density screen, y down; a browser's CSS pixels are such units) and touches as fractions of
// the window (y down).
#include <glm/glm.hpp>

namespace host {

struct PixelSize {
  int width = 0;
  int height = 0;
  glm::vec2 AsVec() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

glm::vec2 PressFromWindowPoint(glm::vec2 windowPoint, PixelSize window, PixelSize drawable);
glm::vec2 PressFromTouch(glm::vec2 normalised, PixelSize drawable);

// The window point of an engine screen point: the inverse of PressFromWindowPoint.
glm::vec2 WindowPointFromPress(glm::vec2 press, PixelSize window, PixelSize drawable);

}  // namespace host
