#include "ui/income_per_ball_text.h"

#include <cmath>
#include <cstdio>

#include "game/player_manager.h"

std::string IncomePerBallText::Format(float income) {
  const double shown = std::isfinite(income) ? static_cast<double>(income) : 0.0;
  // Printed in the "C" locale the program runs in: a point before the tenths.
  char number[64];
  std::snprintf(number, sizeof number, "%.1f", shown);
  std::string text(number[0] == '-' ? "" : "+");
  text += number;
  text += "/ball";
  return text;
}

void IncomePerBallText::OnLateFrame() {
  const vesk::game::PlayerManager* manager = playerManager.Get();
  engine::TextLabel* label = text.Get();
  if (!manager || !label) return;
  label->text = Format(manager->income);
}
