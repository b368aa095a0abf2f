#pragma once
// Base of the application manager: at creation it fixes the run's global settings (tween room
// and frame-rate target), which stay in force for the rest of the run.
#include "framework/core/base_manager.h"

namespace vesk::framework::app {

class BaseAppManager : public core::BaseManager {
 public:
  // Room for this many simple tweens and sequences, so none has to grow during play.
  static constexpr int kTweenCapacity = 1000;
  static constexpr int kSequenceCapacity = 1000;
  // The phone's display rate the game is tuned for.
  static constexpr int kTargetFrameRate = 60;

 protected:
  void OnCreated() override;
};

}  // namespace vesk::framework::app
