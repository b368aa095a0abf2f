/*
 * Construction reads each stored number, or its fallback, and writes it straight back through the
 * matching setter.
 */
#include "game/game_model.h"

#include "gameplay/stored_keys.h"

namespace vesk::game {

GameModel::GameModel(engine::PreferenceStore& prefs) : BaseGameModel(prefs) {
  SetScore(StoredIntOr(prefKey_Score, 0));
  SetInstantScore(StoredIntOr(prefKey_InstantScore, 0));
  SetLevel(StoredIntOr(prefKey_Level, keys::kFirstLevel));
}

}  // namespace vesk::game
