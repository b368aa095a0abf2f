/*
 * While canSetText is on, rewrites the label each frame from the play controller; otherwise the
 * last text stays.
 */
#include "gameplay/rope_info.h"

#include "gameplay/play_hand_over.h"

void RopeInfo::SetText(std::int32_t remainingRopeResistance) {
  if (engine::TextLabel* label = text.Get()) label->text = std::to_string(remainingRopeResistance);
}

void RopeInfo::OnFrame() {
  if (!canSetText) return;
  if (const PlayHandOver* manager = playerManager.Get())
    SetText(manager->RemainingRopeResistance());
}
