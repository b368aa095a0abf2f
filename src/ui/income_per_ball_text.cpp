/*
 * Rewrites both income labels every late frame from the shop's Outlook, so they follow a purchase
 * without being told of it; without a shop they keep their last text.
 */
#include "ui/income_per_ball_text.h"

#include "ui/ui_settings.h"

std::string IncomePerBallText::PaidText(int paidPerBall) {
  std::string text("+");
  text.append(std::to_string(paidPerBall)).append("/ball");
  return text;
}

std::string IncomePerBallText::NextText(int nextPaidPerBall, int upgrades) {
  if (upgrades <= 0) return "no more upgrades";
  std::string text(upgrades == 1 ? "next: " : "");
  text.append(PaidText(nextPaidPerBall));
  if (upgrades > 1) text.append(" in ").append(std::to_string(upgrades));
  return text;
}

void IncomePerBallText::OnLateFrame() {
  const UiSettings* panel = shop.Get();
  if (!panel) return;
  const UiSettings::IncomeOutlook outlook = panel->Outlook();
  if (engine::TextLabel* label = text.Get()) label->text = PaidText(outlook.paidPerBall);
  // The target is one above the pay shown, so a pay of 1 asks for the text of 2.
  if (engine::TextLabel* label = nextText.Get()) label->text = NextText(outlook.paidPerBall + 1, outlook.upgradesToRaise);
}
