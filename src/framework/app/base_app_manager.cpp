/*
 * Applies the run's tween capacities and frame-rate target to the engine on creation.
 */
#include "framework/app/base_app_manager.h"

#include "engine/engine.h"

namespace vesk::framework::app {

void BaseAppManager::OnCreated() {
  engine().Tweens().SetCapacity(kTweenCapacity, kSequenceCapacity);
  engine().App().targetFrameRate = kTargetFrameRate;
}

}  // namespace vesk::framework::app
