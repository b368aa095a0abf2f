#pragma once
// Touch input: every press (finger or mouse) raises the finger-down event once, with its screen
// position in pixels (origin bottom-left, y up). Hosts queue presses; the engine dispatches them
// at the frame's input point.
#include <vector>

#include <glm/glm.hpp>

#include "events/handler_list.h"

namespace input {

struct Finger {
  int index = 0;
  glm::vec2 screenPosition{0.0f};
};

class Touch {
 public:
  events::HandlerList<const Finger&> onFingerDown;

  void QueuePress(glm::vec2 screenPosition, int fingerIndex = 0) { queued_.push_back({fingerIndex, screenPosition}); }
  // Takes the presses queued since the last call.
  std::vector<Finger> TakeQueued() {
    std::vector<Finger> presses;
    presses.swap(queued_);
    return presses;
  }

 private:
  std::vector<Finger> queued_;
};

}  // namespace input
