#pragma once
// The level manager: announces its start in the log and passes scene-started events down its
// tree.
#include "framework/core/base_manager.h"

namespace vesk::game {

class LevelManager : public framework::core::BaseManager {
 public:
  std::string_view TypeName() const override { return "LevelManager"; }
  // A scene-started event (or one derived from it) goes to BroadcastDownward; others are ignored.
  void Receive(const framework::core::BaseEventArgs* e) override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace vesk::game
