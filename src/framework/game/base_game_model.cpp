#include "framework/game/base_game_model.h"

namespace vesk::framework::game {

BaseGameModel::BaseGameModel(engine::PreferenceStore& prefs) : prefs_(prefs) {
  // Music, sound, haptics and joystick default to on; the administrator switch to off. Any
  // stored value other than 1 reads as off.
  SetIsMusicOn(StoredIntOr(prefKey_IsMusicOn, kOn) == kOn);
  SetIsSoundOn(StoredIntOr(prefKey_IsSoundOn, kOn) == kOn);
  SetIsHapticOn(StoredIntOr(prefKey_IsHapticOn, kOn) == kOn);
  SetIsJoystickOn(StoredIntOr(prefKey_IsJoystickOn, kOn) == kOn);
  SetIsAdminOn(StoredIntOr(prefKey_IsAdminOn, kOff) == kOn);
}

int BaseGameModel::StoredIntOr(const std::string& key, int fallback) const {
  return prefs_.HasKey(key) ? prefs_.GetInt(key) : fallback;
}

void BaseGameModel::WriteInt(const std::string& key, int value, const std::string& propertyName) {
  prefs_.SetInt(key, value);
  OnPropertyChanged(propertyName);
}

}  // namespace vesk::framework::game
