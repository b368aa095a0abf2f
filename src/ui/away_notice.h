#pragma once
// Tells the player what the time away brought, in one short notice: first a bar while the game
// plays that time forward, then the balls it dropped, the ropes it tore and the depth reached.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

class NoticePanel;

class AwayNotice : public engine::Component {
 public:
  engine::Ref<NoticePanel> notice;

  static constexpr const char* kTitle = "WHILE YOU WERE AWAY";
  static std::vector<std::string> GainLines(int balls, int ropesTorn, int depthMetres);

  // The time away is being played: share 0..1 of it done.
  void ShowProgress(float share);
  void ShowGains(int balls, int ropesTorn, int depthMetres);
  void Hide();
};
