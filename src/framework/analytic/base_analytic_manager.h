#pragma once
// Base of analytics managers; the game has none yet.
#include "framework/core/base_manager.h"

namespace vesk::framework::analytic {

class BaseAnalyticManager : public core::BaseManager {};

}  // namespace vesk::framework::analytic
