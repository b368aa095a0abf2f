/*
 * Runs the hint as a one-way state machine on game time: Waiting until startSeconds, Showing until
 * endsAt_, then Done. OnFirstFrame picks Waiting or Done from the store, OnLateFrame moves the
 * state on and sets the fade, and a finger press can only bring the end nearer. Finish stores the
 * flag that OnFirstFrame looks for.
 */
#include "ui/first_play_hint.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "gameplay/stored_keys.h"

void FirstPlayHint::OnActivated() { engine().Touch().onFingerDown.Add(this, &FirstPlayHint::OnFingerDown); }

void FirstPlayHint::OnDeactivated() { engine().Touch().onFingerDown.Remove(this, &FirstPlayHint::OnFingerDown); }

void FirstPlayHint::OnFirstFrame() {
  const engine::PreferenceStore& prefs = engine().Prefs();
  // The level reads as 0 while absent, before the shop's start stores the first one.
  const bool firstPlay = !prefs.HasKey(vesk::game::keys::kTapHint) &&
                         prefs.GetInt(vesk::game::keys::kLevel) <= vesk::game::keys::kFirstLevel;
  // The alphas set in the scene are read before any fade touches them; each frame scales these,
  // not the faded values.
  if (engine::TextLabel* label = text.Get()) fullAlpha_ = label->color.a;
  if (engine::Image* image = plate.Get()) plateAlpha_ = image->color.a;
  state_ = firstPlay ? State::Waiting : State::Done;
  // With the defaults the hint runs from 0.8 to 5.8 game seconds.
  endsAt_ = static_cast<double>(startSeconds + showSeconds);
  SetShown(false);
}

void FirstPlayHint::OnFingerDown(const input::Finger&) {
  // The player found out: let the hint go now (it still fades).
  const double now = engine().GetTime().GameSeconds();
  // The minimum keeps further taps from prolonging the hint: a tap at 3.0 moves the end to 3.3,
  // and one at 3.1 leaves it there.
  if (state_ == State::Showing) endsAt_ = std::min(endsAt_, now + static_cast<double>(fadeSeconds));
  // A tap before the hint comes up ends it unseen and still stores the flag.
  if (state_ == State::Waiting) Finish();
}

void FirstPlayHint::OnLateFrame() {
  if (state_ == State::Done) return;
  const double now = engine().GetTime().GameSeconds();
  if (state_ == State::Waiting) {
    if (now < static_cast<double>(startSeconds)) return;
    state_ = State::Showing;
    SetShown(true);
  }
  if (now >= endsAt_) {
    Finish();
    return;
  }
  // Fades in from its start and out towards its end.
  const float fade = std::max(fadeSeconds, 1e-3f);
  // At 0.95 s with a 0.3 s fade this is 0.5, so text and plate stand at half strength.
  const float in = static_cast<float>(now - static_cast<double>(startSeconds)) / fade;
  const float out = static_cast<float>(endsAt_ - now) / fade;
  const float shown = std::clamp(std::min(in, out), 0.0f, 1.0f);
  if (engine::TextLabel* label = text.Get()) label->color.a = fullAlpha_ * shown;
  if (engine::Image* image = plate.Get()) image->color.a = plateAlpha_ * shown;
}

void FirstPlayHint::Finish() {
  state_ = State::Done;
  SetShown(false);
  engine().Prefs().SetInt(vesk::game::keys::kTapHint, 1);
}

void FirstPlayHint::SetShown(bool shown) {
  if (engine::TextLabel* label = text.Get()) label->object().SetSwitchedOn(shown);
}
