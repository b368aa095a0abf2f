#pragma once
// Base of the game's managers.
#include "framework/core/base_manager.h"

namespace vesk::framework::game {

class BaseGameManager : public core::BaseManager {};

}  // namespace vesk::framework::game
