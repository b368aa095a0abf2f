/*
 * Receives events with an empty body, so the pointer is not read and may be null.
 */
#include "game/ui_manager.h"

namespace vesk::game {

void UIManager::Receive(const framework::core::BaseEventArgs*) {}

}  // namespace vesk::game
