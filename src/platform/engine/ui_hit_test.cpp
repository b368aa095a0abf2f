/*
 * Resolves a press by walking the canvases from last drawn to first, and the elements of each in
 * reverse draw order, until one blocks the point. Rectangles are tested in canvas units, so the
 * point is rescaled for each canvas. A canvas that takes every press ends the walk even when none
 * of its elements was hit.
 */
#include "engine/ui_hit_test.h"

#include <algorithm>
#include <vector>

#include "engine/scene.h"
#include "engine/ui.h"

namespace engine {
namespace {

// Draw order inside a canvas: depth-first, parents before children, siblings in order.
void CollectInDrawOrder(SceneObject& object, std::vector<SceneObject*>& out) {
  if (!object.IsOnInTree()) return;
  out.push_back(&object);
  for (Transform* child : object.transform().Children()) CollectInDrawOrder(child->object(), out);
}

}  // namespace

PressTarget TargetOfPress(const Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize) {
  const std::vector<Canvas*> all = scene.FindAll<Canvas>();
  const std::vector<const Canvas*> canvases =
      ScreenCanvasesInDrawOrder(std::vector<const Canvas*>(all.begin(), all.end()));
  for (auto top = canvases.rbegin(); top != canvases.rend(); ++top) {
    const Canvas& canvas = **top;
    const glm::vec2 canvasSize = CanvasSizeFor(canvas, screenSize);
    // A 960x540 canvas on a 1920x1080 screen turns the point (960, 540) into (480, 270).
    const glm::vec2 point = screenPoint * (canvasSize / screenSize);
    std::vector<SceneObject*> elements;
    CollectInDrawOrder(canvas.object(), elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
      Button* button = (*it)->Find<Button>();
      const Image* image = (*it)->Find<Image>();
      const bool blocks = (button && button->IsRunning()) || (image && image->blocksClicks);
      if (!blocks || !CanvasRectOf(**it, canvasSize).Contains(point)) continue;
      // A blocking image without a running button still ends the search, with a null button, so
      // nothing beneath it is reached.
      return {button && button->IsRunning() ? button : nullptr, canvas.takesEveryPress};
    }
    if (canvas.takesEveryPress) return {nullptr, true};
  }
  return {};
}

}  // namespace engine
