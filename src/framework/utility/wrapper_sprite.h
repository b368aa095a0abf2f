#pragma once
// Holds a list of sprites set in the scene, for other components to pick from.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace vesk::framework::utility {

class WrapperSprite : public engine::Component {
 public:
  std::vector<engine::SpritePtr> Sprites;
};

}  // namespace vesk::framework::utility
