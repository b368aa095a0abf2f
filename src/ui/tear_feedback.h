#pragma once
// The moment of a tear as the player sees it, beside what the play already does (the torn
// rope's burst, the sound, the heavy haptic): the camera's picture shakes, and "+3 M" rises by
// the depth label and fades. Watches the play controller's count of torn ropes and changes
// nothing of the play.
#include <string>

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace vesk::game {
class PlayerManager;
}

class TearFeedback : public engine::Component {
 public:
  engine::Ref<vesk::game::PlayerManager> playerManager;
  engine::Ref<engine::CameraShake> cameraShake;
  // A world label, switched on only while it rises; it stands beside whichever depth label is
  // on (the current depth, or the best-depth marker once the player is past the best).
  engine::Ref<engine::TextLabel> popup;
  engine::Ref<engine::Transform> currentDepthLabel;
  engine::Ref<engine::Transform> bestDepthLabel;
  int metresPerTear = 3;
  glm::vec3 besideLabel{1.3f, 0.5f, 0.0f};  // above and right of the depth label's middle
  float riseUnits = 0.6f;
  float popupSeconds = 0.9f;
  // The popup stays below the screen canvas's top bar (this many canvas pixels tall), seen
  // through the camera: on a short screen its rise would cross the bar.
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Canvas> screenCanvas;
  float topBarHeight = 0.0f;
  float popupHalfHeight = 0.3f;  // world units from the popup's middle to its top, with a margin

  // The popup's position lowered so that its top stays under the top bar (unchanged when it does).
  glm::vec3 BelowTopBar(glm::vec3 position) const;

  // "+3 M" for 3 metres.
  static std::string PopupText(int metres);

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  void Show();
  const engine::Transform* DepthLabel() const;

  int seenCuts_ = 0;
  bool showing_ = false;
  double shownAt_ = 0.0;
  float fullAlpha_ = 1.0f;
};
