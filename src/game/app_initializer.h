#pragma once
// The game scene's start-up component: at creation it makes the scene's one mediator and one
// game model and hands them to the managers set in the scene. All three must be set; there is
// no fallback for a missing one.
#include "engine/component.h"
#include "engine/ref.h"
#include "game/app_manager.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"

namespace vesk::game {

class AppInitializer : public engine::Component {
 public:
  engine::Ref<AppManager> appManager;
  engine::Ref<GameManager> gameManager;
  engine::Ref<UIManager> uiManager;

 protected:
  // The mediator lists the managers in the order UI, app, game; the game and UI managers share
  // the model.
  void OnCreated() override;
};

}  // namespace vesk::game
