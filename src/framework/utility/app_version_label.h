#pragma once
// Shows the application's version ("V 1.2.3") in the text label on its object.
#include "engine/component.h"

namespace vesk::framework::utility {

class AppVersionLabel : public engine::Component {
 protected:
  void OnFirstFrame() override;
};

}  // namespace vesk::framework::utility
