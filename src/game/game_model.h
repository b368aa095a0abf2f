#pragma once
// The game's model: the switches of BaseGameModel plus the stored score, instant score and
// level. Making it writes all eight stored keys (the level defaults to 1); nobody can have
// subscribed yet, so those notifications reach no one.
#include <string>

#include "framework/game/base_game_model.h"

namespace vesk::game {

class GameModel : public framework::game::BaseGameModel {
 public:
  explicit GameModel(engine::PreferenceStore& prefs);

  int Score() const { return ReadInt(prefKey_Score); }
  void SetScore(int value) { WriteInt(prefKey_Score, value, "Score"); }
  int InstantScore() const { return ReadInt(prefKey_InstantScore); }
  void SetInstantScore(int value) { WriteInt(prefKey_InstantScore, value, "InstantScore"); }
  int Level() const { return ReadInt(prefKey_Level); }
  void SetLevel(int value) { WriteInt(prefKey_Level, value, "Level"); }

 protected:
  const std::string prefKey_Score = "Score";
  const std::string prefKey_InstantScore = "InstantScore";
  const std::string prefKey_Level = "Level";
};

}  // namespace vesk::game
