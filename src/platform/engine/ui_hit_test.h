#pragma once
// Finds the button under a screen point: screen-space canvases from the highest sorting order
// down, and within a canvas the element drawn last (topmost) first.
#include <glm/glm.hpp>

namespace engine {

class Button;
class Scene;

Button* ButtonAt(const Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize);

}  // namespace engine
