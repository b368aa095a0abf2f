#pragma once
// Base of the game's model: five on/off switches kept in the preference store as 1 or 0. Every
// property reads and writes the store directly; setters always write and always notify, also
// when the value is unchanged. Making the model normalises the stored switches to 0 or 1.
#include <string>
#include <string_view>

#include "engine/preference_store.h"
#include "framework/core/base_model.h"

namespace vesk::framework::game {

class BaseGameModel : public core::BaseModel {
 public:
  bool IsMusicOn() const { return ReadSwitch(prefKey_IsMusicOn); }
  void SetIsMusicOn(bool on) { WriteSwitch(prefKey_IsMusicOn, on, "IsMusicOn"); }
  bool IsSoundOn() const { return ReadSwitch(prefKey_IsSoundOn); }
  void SetIsSoundOn(bool on) { WriteSwitch(prefKey_IsSoundOn, on, "IsSoundOn"); }
  bool IsHapticOn() const { return ReadSwitch(prefKey_IsHapticOn); }
  void SetIsHapticOn(bool on) { WriteSwitch(prefKey_IsHapticOn, on, "IsHapticOn"); }
  bool IsJoystickOn() const { return ReadSwitch(prefKey_IsJoystickOn); }
  void SetIsJoystickOn(bool on) { WriteSwitch(prefKey_IsJoystickOn, on, "IsJoystickOn"); }
  bool IsAdminOn() const { return ReadSwitch(prefKey_IsAdminOn); }
  void SetIsAdminOn(bool on) { WriteSwitch(prefKey_IsAdminOn, on, "IsAdminOn"); }

 protected:
  // Initialises the switches in the order music, sound, haptics, joystick, administrator.
  explicit BaseGameModel(engine::PreferenceStore& prefs);

  // The stored integer under key, or fallback when the key is absent.
  int StoredIntOr(const std::string& key, int fallback) const;
  // Stores value under key, then announces propertyName.
  void WriteInt(const std::string& key, int value, const std::string& propertyName);
  int ReadInt(const std::string& key) const { return prefs_.GetInt(key); }

  const std::string prefKey_IsMusicOn = "IsMusicOn";
  const std::string prefKey_IsSoundOn = "IsSoundOn";
  const std::string prefKey_IsHapticOn = "IsHapticOn";
  const std::string prefKey_IsJoystickOn = "IsJoystickOn";
  const std::string prefKey_IsAdminOn = "IsAdminOn";

 private:
  static constexpr int kOn = 1;
  static constexpr int kOff = 0;

  bool ReadSwitch(const std::string& key) const { return prefs_.GetInt(key) == kOn; }
  void WriteSwitch(const std::string& key, bool on, const std::string& propertyName) {
    WriteInt(key, on ? kOn : kOff, propertyName);
  }

  engine::PreferenceStore& prefs_;
};

}  // namespace vesk::framework::game
