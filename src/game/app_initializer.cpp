/*
 * Creates one mediator and one game model and injects them into the scene's managers as shared
 * pointers, so a manager that stores one keeps it alive after OnCreated returns.
 */
#include "game/app_initializer.h"

#include <memory>

#include "engine/engine.h"
#include "framework/core/base_mediator.h"
#include "game/game_model.h"

namespace vesk::game {

void AppInitializer::OnCreated() {
  auto mediator = std::make_shared<framework::core::BaseMediator>();
  auto gameModel = std::make_shared<GameModel>(engine().Prefs());
  uiManager->InjectMediator(mediator);
  appManager->InjectMediator(mediator);
  gameManager->InjectMediator(mediator);
  gameManager->InjectModel(gameModel);
  uiManager->InjectModel(gameModel);
}

}  // namespace vesk::game
