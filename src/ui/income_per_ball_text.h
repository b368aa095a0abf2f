#pragma once
// The income paid per ball sold, on the income button: "+0.9/ball". Every upgrade raises it
// visibly, although a sale pays only its whole part per ball.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vesk::game {
class PlayerManager;
}

class IncomePerBallText : public engine::Component {
 public:
  engine::Ref<vesk::game::PlayerManager> playerManager;
  engine::Ref<engine::TextLabel> text;

  // "+" and the income to one decimal, then "/ball"; an income that is not a number shows 0.
  static std::string Format(float income);

 protected:
  void OnLateFrame() override;
};
