#pragma once
// Starts the analytics SDK before its first frame; nothing else.
#include "engine/component.h"

class Ga_Init : public engine::Component {
 protected:
  void OnFirstFrame() override;
};
