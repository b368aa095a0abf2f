/*
 * Lets events through to the manager's tree by their dynamic type; a null event fails the cast and
 * is ignored.
 */
#include "game/game_manager.h"

#include "game/scene_started_event_args.h"

namespace vesk::game {

void GameManager::Receive(const framework::core::BaseEventArgs* e) {
  if (dynamic_cast<const SceneStartedEventArgs*>(e)) BroadcastDownward(e);
}

}  // namespace vesk::game
