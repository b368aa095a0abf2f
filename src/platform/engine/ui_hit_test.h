#pragma once
// Finds what a press at a screen point reaches: screen-space canvases from the highest sorting
// order down, and within a canvas the element drawn last (topmost) first.
#include <glm/glm.hpp>

namespace engine {

class Button;
class Scene;

struct PressTarget {
  Button* button = nullptr;  // the running button under the point, if any
  bool taken = false;  // a modal canvas took the press: the game's finger-down does not see it
};

PressTarget TargetOfPress(const Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize);
inline Button* ButtonAt(const Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize) {
  return TargetOfPress(scene, screenPoint, screenSize).button;
}

}  // namespace engine
