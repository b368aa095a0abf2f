/*
 * Writes a metre count into three text labels, each with its own wording; a setter whose label
 * reference is empty does nothing.
 */
#include "gameplay/current_score.h"
#include "gameplay/high_score.h"
#include "gameplay/meter.h"
#include "gameplay/metre_text.h"

void CurrentScore::SetCurrentScoreText(std::int32_t metres) {
  // A space precedes the unit only here.
  if (engine::TextLabel* label = text.Get()) label->text = AbsoluteDecimalOf(metres) + " M";
}

void HighScore::SetHighScoreText(std::int32_t metres) {
  if (engine::TextLabel* label = text.Get()) label->text = "High Score: " + AbsoluteDecimalOf(metres) + "M";
}

void Meter::SetMeterText(std::int32_t metres) {
  if (engine::TextLabel* label = text.Get()) label->text = DecimalOf(metres) + "M";
}
