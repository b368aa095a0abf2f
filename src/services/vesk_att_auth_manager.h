#pragma once
// The start-up scene's component: starts the analytics SDK and the social network's SDK, sends
// the social network's app activation once per launch, and asks for the game scene in its first
// frame. Nothing waits for the SDKs. The social SDK's callbacks use no state of this component,
// so they still work once the start-up scene is gone. The tracking-authorisation entry belongs
// to platforms that ask the user for tracking permission; this one never does.
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
}

class VESK_ATTAuth_Manager : public engine::Component {
 public:
  // The scene that replaces the start-up scene: the game.
  static constexpr int kNextSceneIndex = 1;

 protected:
  void OnCreated() override {}
  void OnFirstFrame() override;

 private:
  // The platform's version numbers; only a platform that asks for tracking permission uses them.
  struct PlatformVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
  };

  void InitializeFB();
  static void InitCallback();
  static void ActivateFB();
  static void OnHideApp(engine::Engine& engine, bool isGameShown);
  void AuthorizationTrackingReceived(int status);
  engine::Routine LoadNextScene();

  PlatformVersion currentVersion;
  PlatformVersion iOS_14_5;
};
