#pragma once
// Base of the UI's managers.
#include "framework/core/base_manager.h"

namespace vesk::framework::ui {

class BaseUIManager : public core::BaseManager {};

}  // namespace vesk::framework::ui
