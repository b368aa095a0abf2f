#pragma once
// Raised when a scene has started; the game and level managers pass it down their trees.
#include "framework/core/base_event_args.h"

namespace vesk::game {

class SceneStartedEventArgs : public framework::core::BaseEventArgs {
 public:
  SceneStartedEventArgs() = default;
};

}  // namespace vesk::game
