#pragma once
// The engine's events are the platform's plain handler lists (events/handler_list.h).
#include "events/handler_list.h"

namespace engine {

using events::HandlerList;
using events::HandlerKey;

}  // namespace engine
