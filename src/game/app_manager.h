#pragma once
// The application manager: fixes the frame-rate target and tween room at creation (through
// BaseAppManager) and ignores every event.
#include "framework/app/base_app_manager.h"

namespace vesk::game {

class AppManager : public framework::app::BaseAppManager {
 public:
  std::string_view TypeName() const override { return "AppManager"; }
  void Receive(const framework::core::BaseEventArgs* e) override;
};

}  // namespace vesk::game
