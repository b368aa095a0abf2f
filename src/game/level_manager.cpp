/*
 * Filters events by their dynamic type, so a null pointer, like an event of another type, goes no
 * further.
 */
#include "game/level_manager.h"

#include "engine/log.h"
#include "game/scene_started_event_args.h"

namespace vesk::game {

void LevelManager::Receive(const framework::core::BaseEventArgs* e) {
  if (dynamic_cast<const SceneStartedEventArgs*>(e)) BroadcastDownward(e);
}

void LevelManager::OnFirstFrame() { engine::Log::Info("LevelManager Start"); }

}  // namespace vesk::game
