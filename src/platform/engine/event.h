#pragma once
// The engine's events are the platform's plain handler lists (events/event.h).
#include "events/event.h"

namespace engine {

using events::Event;
using events::HandlerKey;

}  // namespace engine
