#pragma once
// What the settings panel's "Privacy Policy" button opens: a short notice of what the game's
// analytics and ad stand-ins record, where it is kept and how to clear it. Where and how come
// from the program (engine::Application: the data folder natively, the site's storage in a
// browser).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

class NoticePanel;

class PrivacyNotice : public engine::Component {
 public:
  engine::Ref<engine::Button> privacyPolicyButton;
  engine::Ref<NoticePanel> notice;

  static constexpr const char* kTitle = "PRIVACY";
  // The notice's lines for data kept at `place`, cleared by `howToClear`.
  static std::vector<std::string> Lines(const std::string& place, const std::string& howToClear);
  void Open();

 protected:
  void OnFirstFrame() override;
};
