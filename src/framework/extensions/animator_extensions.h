#pragma once
// Resets every trigger parameter of an animator; other parameters are left alone.
#include "engine/ui.h"

namespace vesk::framework::extensions {

class AnimatorExtensions {
 public:
  AnimatorExtensions() = delete;

  static void ResetAllTriggers(engine::Animator& animator) {
    for (const std::string& trigger : animator.TriggerParameters()) animator.ResetTrigger(trigger);
  }
};

}  // namespace vesk::framework::extensions
