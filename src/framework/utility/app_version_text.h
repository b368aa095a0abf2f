#pragma once
// Shows the application's version ("V 1.2.3") in the plain text element on its object.
#include "engine/component.h"

namespace vesk::framework::utility {

class AppVersionText : public engine::Component {
 protected:
  void OnFirstFrame() override;
};

}  // namespace vesk::framework::utility
