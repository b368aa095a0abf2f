#pragma once
// Where a tap on the play area lands: the middle of the shaft, clear of the shop's buttons along
// the top and the bottom of the screen (screen pixels, origin bottom-left). The bots, the browser
// game's tests and the game's own tests all tap there.
#include <glm/glm.hpp>

namespace scenes {

inline glm::vec2 PlayAreaPoint(glm::vec2 screenSize) { return {screenSize.x * 0.5f, screenSize.y * 0.55f}; }

}  // namespace scenes
