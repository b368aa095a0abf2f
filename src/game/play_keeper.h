#pragma once
// Keeps the unsold play for a close, a reload or a crash: the balls on the ropes by kind, the
// ball count value the current rope bears and the ropes torn since the last sale go into the
// store whenever the host keeps the progress (Engine::onSaving: every few seconds and when the
// app goes away), and are cleared by a sale in the same frame as its cash is stored. At the next
// start the play comes back as it went: down the shaft rope by rope (so the depth labels and the
// best depth follow as they did), then the balls, a few a frame, then their load. The program
// plays that behind the scenes (program/away_play.h) while Restoring() holds.
#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "gameplay/ball_kind_range.h"

namespace engine {
class PreferenceStore;
}
class BallSpawner;
class UiSettings;

namespace vesk::game {

class PlayerManager;

struct KeptPlay {
  std::array<int, kLastBallKind + 1> balls{};  // live balls of each kind
  int countValue = 0;
  int ropesCut = 0;

  int TotalBalls() const;
  bool Empty() const { return TotalBalls() == 0 && countValue == 0 && ropesCut == 0; }
  // What the store holds (values the store's rules left out read as 0).
  static KeptPlay Read(const engine::PreferenceStore& prefs);
  void Write(engine::PreferenceStore& prefs) const;
  static void Clear(engine::PreferenceStore& prefs);
};

class PlayKeeper : public engine::Component {
 public:
  engine::Ref<PlayerManager> playerManager;
  engine::Ref<BallSpawner> ballSpawner;
  // The shop's count of sales tells the keeper that the pile was sold. This is the one place
  // where the game's layer looks up at the shop (ui/, which stands on it): the sale is the
  // shop's own, and its count is read, never written.
  engine::Ref<UiSettings> shop;

  // Balls made per frame while the pile comes back: spread out, they land as a pile, not a blast.
  static constexpr int kBallsPerFrame = 6;
  // After each tear the camera settles (its move takes a second) before the next: the depth is
  // read from where it stands.
  static constexpr float kSecondsBetweenTears = 1.1f;
  // The pile lands and the counting starts again within this.
  static constexpr double kLandingSeconds = 3.0;

  // From creation while a kept play is being brought back.
  bool Restoring() const { return restoring_; }
  const KeptPlay& Kept() const { return kept_; }
  // Puts the play as it is now into the store (not while it is still coming back).
  void Save();

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Routine Restore();
  KeptPlay Now() const;

  KeptPlay kept_;
  bool restoring_ = false;
  int salesSeen_ = 0;
  int cutsBefore_ = 0;   // the restore's tear under way
  double landBy_ = 0.0;  // game seconds by which the restored pile has landed
};

}  // namespace vesk::game
