#pragma once
// The screen-space canvases' elements as frame UI: canvases from the lowest sorting order up
// (as the hit test reads them, topmost last), and in each canvas its active elements depth
// first, parents before children, siblings in order, so what draws last is what a press hits
// first. Images keep their sprite's shape, colour and fill; labels keep size, colour and
// alignment; rectangles come from the elements' layout for the current screen.
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui.h"
#include "gfx/frame_desc.h"
#include "gfx/scene/ui_pose.h"

namespace gfx {

// Screen pixels (origin top-left, y down) of a canvas rectangle (canvas pixels, y up).
struct CanvasToScreen {
  glm::vec2 screenSize{0.0f};
  glm::vec2 canvasSize{0.0f};

  float Scale() const { return canvasSize.x > 0.0f ? screenSize.x / canvasSize.x : 1.0f; }
  glm::vec2 TopLeft(const engine::Rect& rect) const {
    return {rect.min.x * Scale(), screenSize.y - rect.max.y * Scale()};
  }
  glm::vec2 Size(const engine::Rect& rect) const { return rect.Size() * Scale(); }
};


// An element's rectangle in screen pixels with the origin at the bottom-left, as presses
// arrive; empty when the element is not under a screen-space canvas.
std::optional<engine::Rect> ScreenRectOf(const engine::SceneObject& element, glm::vec2 screenSize);

void AppendScreenUi(std::span<const engine::Canvas* const> canvases, glm::vec2 screenSize, const UiPoseTable& poses,
                    std::vector<UiElementDesc>& out);

}  // namespace gfx
