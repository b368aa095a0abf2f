/*
 * Opens the privacy text in a NoticePanel on a button click, reading the storage place and the
 * clearing advice from the engine's Application at each opening.
 */
#include "ui/privacy_notice.h"

#include "engine/engine.h"
#include "ui/notice_panel.h"

std::vector<std::string> PrivacyNotice::Lines(const std::string& place, const std::string& howToClear) {
  // NoticePanel::Show drops texts beyond its labels, so with fewer than eight the clearing advice
  // is lost first.
  return {
      "Ropefall keeps what it records on this device;",
      "nothing is sent anywhere.",
      "Analytics: each sale and purchase (play number,",
      "ropes, balls, levels), in analytics.jsonl.",
      "Social: the game's start, in social.jsonl.",
      "Ads: only the game's own house ads; nothing about you.",
      "Kept in: " + place,
      "To clear it: " + howToClear,
  };
}

void PrivacyNotice::OnFirstFrame() {
  if (engine::Button* button = privacyPolicyButton.Get()) button->onClick.Add(this, &PrivacyNotice::Open);
}

void PrivacyNotice::Open() {
  NoticePanel* panel = notice.Get();
  if (!panel) return;
  const engine::Application& app = engine().App();
  // Each empty setting falls back by itself.
  panel->Show(kTitle, Lines(app.dataPlace.empty() ? "memory only, gone when the game closes" : app.dataPlace,
                            app.howToClearData.empty() ? "close the game" : app.howToClearData));
}
