#pragma once
// Hooks the label canvas on its object to the main camera before the first frame.
#include "engine/component.h"

class RopeInfoText : public engine::Component {
 protected:
  void OnFirstFrame() override;
};
