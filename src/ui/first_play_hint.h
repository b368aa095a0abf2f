#pragma once
// The hint a first-time player gets: "Tap to drop faster" fades in as the first balls fall,
// stays a few seconds (or until the first tap) and fades out. Shown once: afterwards the store
// holds "TapHint" = 1, and a player who has sold before never sees it.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "input/touch.h"

class FirstPlayHint : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;  // its object is switched on only while the hint shows
  engine::Ref<engine::Image> plate;     // may be null; fades with the text
  float startSeconds = 0.8f;            // game seconds before it comes up
  float showSeconds = 5.0f;             // how long it stays without a tap
  float fadeSeconds = 0.3f;

  bool Showing() const { return state_ == State::Showing; }

 protected:
  void OnFirstFrame() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnLateFrame() override;

 private:
  enum class State { Waiting, Showing, Done };
  void OnFingerDown(const input::Finger&);
  void Finish();
  void SetShown(bool shown);

  State state_ = State::Done;
  double endsAt_ = 0.0;  // game seconds; moved up by a tap
  float fullAlpha_ = 1.0f;
  float plateAlpha_ = 1.0f;
};
