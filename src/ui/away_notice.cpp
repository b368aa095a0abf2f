/*
 * Puts the report on the time away into a NoticePanel: ShowProgress brings the notice up and moves
 * its bar, ShowGains then replaces the text, and neither does anything once the panel is gone.
 */
#include "ui/away_notice.h"

#include "ui/notice_panel.h"

std::vector<std::string> AwayNotice::GainLines(int balls, int ropesTorn, int depthMetres) {
  // Built up in steps: GCC 12 warns wrongly about a chain of string additions here.
  std::string gained = std::to_string(balls);
  gained.insert(0, 1, '+');
  gained.append(balls == 1 ? " ball on the ropes" : " balls on the ropes");
  std::vector<std::string> lines = {gained};
  if (ropesTorn > 0) {
    std::string torn = std::to_string(ropesTorn);
    torn.append(ropesTorn == 1 ? " rope torn" : " ropes torn");
    lines.push_back(torn);
  }
  std::string depth = "Depth: ";
  // The sign is dropped, so -42 and 42 both read "Depth: 42 M".
  depth.append(std::to_string(depthMetres < 0 ? -depthMetres : depthMetres));
  depth.append(" M");
  lines.push_back(depth);
  return lines;
}

void AwayNotice::ShowProgress(float share) {
  NoticePanel* panel = notice.Get();
  if (!panel) return;
  // Show hides the bar and restarts the closing timer, so while the panel is up only the bar
  // moves.
  if (!panel->Showing()) panel->Show(kTitle, {"The balls kept falling..."});
  panel->SetProgress(share);
}

void AwayNotice::ShowGains(int balls, int ropesTorn, int depthMetres) {
  if (NoticePanel* panel = notice.Get()) panel->Show(kTitle, GainLines(balls, ropesTorn, depthMetres));
}

void AwayNotice::Hide() {
  if (NoticePanel* panel = notice.Get()) panel->Hide();
}
