#pragma once
// The base of every event that travels through managers, presenters and the mediator. Events
// carry their meaning in their run-time type; receivers tell them apart with dynamic_cast, so
// an event derived from a known one counts as that one.
#include "engine/event_args.h"

namespace vesk::framework::core {

class BaseEventArgs : public engine::EventArgs {
 protected:
  // Only concrete events are made.
  BaseEventArgs() = default;
};

}  // namespace vesk::framework::core
