/*
 * Gives the application manager an empty event handler, so events end here.
 */
#include "game/app_manager.h"

namespace vesk::game {

void AppManager::Receive(const framework::core::BaseEventArgs*) {}

}  // namespace vesk::game
