#pragma once
// The income on the income button, as a sale pays it: "+1/ball", the whole part of the income
// that every ball sold brings on top of its own value (the sale drops the rest). Under it, what
// the upgrades bring: "next: +2/ball" when the next one raises the pay, "+2/ball in 3" when three
// more are needed, "no more upgrades" once their price has reached the cash's limit.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class UiSettings;

class IncomePerBallText : public engine::Component {
 public:
  engine::Ref<UiSettings> shop;
  engine::Ref<engine::TextLabel> text;
  engine::Ref<engine::TextLabel> nextText;

  // "+" and the whole income per ball, then "/ball".
  static std::string PaidText(int paidPerBall);
  // What the upgrades bring: `upgrades` (1 or more) raise the pay to `nextPaidPerBall`; 0
  // upgrades: none can raise it any more.
  static std::string NextText(int nextPaidPerBall, int upgrades);

 protected:
  void OnLateFrame() override;
};
