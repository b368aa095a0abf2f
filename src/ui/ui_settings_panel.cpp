// The settings panel of UiSettings: the panel itself and its sound and haptics switches. Sound
// is switched by the global listener volume and the panel's two audio sources, haptics by the
// haptics facility's global switch. Both states live in the preference store.
#include "ui/ui_settings.h"

#include "engine/engine.h"
#include "gameplay/stored_keys.h"

namespace keys = vesk::game::keys;

namespace {

template <class T>
void SetShown(const engine::Ref<T>& element, bool shown) {
  if (T* live = element.Get()) live->object().SetSwitchedOn(shown);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* live = object.Get()) live->SetSwitchedOn(shown);
}

void SetMuted(const engine::Ref<engine::AudioSource>& source, bool muted) {
  if (engine::AudioSource* live = source.Get()) live->SetMute(muted);
}

}  // namespace

void UiSettings::StartHapticSetting() {
  engine::PreferenceStore& prefs = engine().Prefs();
  const int haptic = prefs.HasKey(keys::kHaptic) ? prefs.GetInt(keys::kHaptic) : 1;
  prefs.SetInt(keys::kHaptic, haptic);
}

void UiSettings::SettingsControl() {
  // Applies the stored state; the listener volume is left as it is.
  const engine::PreferenceStore& prefs = engine().Prefs();
  ApplySound(prefs.GetInt(keys::kSound) != 0);
  ApplyHaptics(prefs.GetInt(keys::kHaptic) != 0);
}

void UiSettings::OpenSettings() {
  SetShown(settingsPanel, true);
  if (engine::Button* button = settingsButton.Get()) button->acceptsPresses = false;
}

void UiSettings::CloseSettings() {
  SetShown(settingsPanel, false);
  if (engine::Button* button = settingsButton.Get()) button->acceptsPresses = true;
  engine().GetTime().SetTimeScale(1.0f);
}

void UiSettings::SaveSession() {
  if (const std::function<void()>& save = engine().App().saveSession) save();
}

void UiSettings::OpenSound() {
  engine().Prefs().SetInt(keys::kSound, 1);
  engine().Mixer().SetListenerVolume(0.0f);
  ApplySound(true);
}

void UiSettings::CloseSound() {
  engine().Prefs().SetInt(keys::kSound, 0);
  engine().Mixer().SetListenerVolume(1.0f);
  ApplySound(false);
}

void UiSettings::OpenHaptic() {
  engine().Prefs().SetInt(keys::kHaptic, 1);
  ApplyHaptics(true);
}

void UiSettings::CloseHaptic() {
  engine().Prefs().SetInt(keys::kHaptic, 0);
  ApplyHaptics(false);
}

void UiSettings::ApplySound(bool muted) {
  SetMuted(audioSourceSound, muted);
  SetMuted(audioSourceMusic, muted);
  SetShown(closeSoundButton, muted);
  SetShown(soundOffImage, muted);
  SetShown(openSoundButton, !muted);
  SetShown(soundOnImage, !muted);
}

void UiSettings::ApplyHaptics(bool on) {
  engine().Haptics().SetEnabled(on);
  SetShown(closeHapticButton, on);
  SetShown(hapticOnImage, on);
  SetShown(openHapticButton, !on);
  SetShown(hapticOffImage, !on);
}
