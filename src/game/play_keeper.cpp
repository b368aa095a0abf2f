#include "game/play_keeper.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/player_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope.h"
#include "gameplay/stored_keys.h"
#include "ui/ui_settings.h"

namespace vesk::game {
namespace {

std::string BallsKey(int kind) { return keys::kUnsoldBallsPrefix + std::to_string(kind); }

}  // namespace

int KeptPlay::TotalBalls() const { return std::accumulate(balls.begin(), balls.end(), 0); }

KeptPlay KeptPlay::Read(const engine::PreferenceStore& prefs) {
  KeptPlay kept;
  for (int kind = 0; kind <= kLastBallKind; ++kind)
    kept.balls[static_cast<std::size_t>(kind)] = std::clamp(prefs.GetInt(BallsKey(kind)), 0, keys::kMostUnsoldBalls);
  kept.countValue = std::max(prefs.GetInt(keys::kUnsoldCountValue), 0);
  kept.ropesCut = std::clamp(prefs.GetInt(keys::kUnsoldRopesCut), 0, keys::kMostUnsoldRopesCut);
  return kept;
}

void KeptPlay::Write(engine::PreferenceStore& prefs) const {
  if (Empty()) {
    Clear(prefs);
    return;
  }
  for (int kind = 0; kind <= kLastBallKind; ++kind) {
    const int count = balls[static_cast<std::size_t>(kind)];
    if (count > 0) {
      if (prefs.GetInt(BallsKey(kind)) != count || !prefs.HasKey(BallsKey(kind))) prefs.SetInt(BallsKey(kind), count);
    } else if (prefs.HasKey(BallsKey(kind))) {
      prefs.DeleteKey(BallsKey(kind));
    }
  }
  prefs.SetInt(keys::kUnsoldCountValue, countValue);
  prefs.SetInt(keys::kUnsoldRopesCut, ropesCut);
}

void KeptPlay::Clear(engine::PreferenceStore& prefs) {
  for (int kind = 0; kind <= kLastBallKind; ++kind)
    if (prefs.HasKey(BallsKey(kind))) prefs.DeleteKey(BallsKey(kind));
  for (const char* key : {keys::kUnsoldCountValue, keys::kUnsoldRopesCut})
    if (prefs.HasKey(key)) prefs.DeleteKey(key);
}

void PlayKeeper::OnCreated() {
  kept_ = KeptPlay::Read(engine().Prefs());
  restoring_ = !kept_.Empty();
}

void PlayKeeper::OnActivated() { engine().onSaving.Add(this, &PlayKeeper::Save); }

void PlayKeeper::OnDeactivated() { engine().onSaving.Remove(this, &PlayKeeper::Save); }

void PlayKeeper::OnFirstFrame() {
  if (const UiSettings* panel = shop.Get()) salesSeen_ = panel->Sales();
  if (restoring_) StartRoutine(Restore());
}

void PlayKeeper::OnFrame() {
  const UiSettings* panel = shop.Get();
  if (!panel || panel->Sales() == salesSeen_) return;
  // A sale sold the pile: it must not come back after a crash, with its cash already stored.
  salesSeen_ = panel->Sales();
  KeptPlay::Clear(engine().Prefs());
}

KeptPlay PlayKeeper::Now() const {
  KeptPlay now;
  if (const BallSpawner* spawner = ballSpawner.Get()) {
    for (const engine::Ref<Ball>& ball : spawner->balls)
      if (const Ball* live = ball.Get()) ++now.balls[static_cast<std::size_t>(std::clamp(live->kind, 0, kLastBallKind))];
    now.countValue = std::max(spawner->totalBallCountValue, 0);
  }
  if (const PlayerManager* manager = playerManager.Get()) now.ropesCut = manager->cutRopeCount;
  return now;
}

void PlayKeeper::Save() {
  if (restoring_) return;
  Now().Write(engine().Prefs());
}

engine::Routine PlayKeeper::Restore() {
  engine::Log::Info("PlayKeeper: bringing back the unsold play: " + std::to_string(kept_.TotalBalls()) +
                    " balls, ball count value " + std::to_string(kept_.countValue) + ", " +
                    std::to_string(kept_.ropesCut) + " ropes torn");
  PlayerManager* manager = playerManager.Get();
  BallSpawner* spawner = ballSpawner.Get();
  if (!manager || !spawner) {
    restoring_ = false;
    co_return;
  }
  // The stream waits while the play comes back; the fresh stack comes first.
  spawner->streamHeld = true;
  // The conditions capture one pointer only: GCC 12 destroys the yielded wait twice, which is
  // harmless only while its function keeps no heap copy of what it captured.
  co_yield engine::WaitUntil{[manager] { return static_cast<int>(manager->ropes.size()) >= manager->ropeCount; }};

  // Down the shaft: each current rope takes the load that tore it.
  while (manager->cutRopeCount < kept_.ropesCut) {
    co_yield engine::WaitUntil{[manager] { return manager->CurrentRope() != nullptr; }};
    const Rope* rope = manager->CurrentRope()->object().Find<Rope>();
    if (!rope) break;
    cutsBefore_ = manager->cutRopeCount;
    manager->currentRopeId = rope->iD;
    spawner->totalBallCountValue = rope->ropeResistance;
    co_yield engine::WaitUntil{[this] { return playerManager && playerManager->cutRopeCount > cutsBefore_; }};
    co_yield engine::WaitSeconds{kSecondsBetweenTears};
  }

  // The balls, spread over a few frames.
  co_yield engine::WaitUntil{[manager] { return manager->canSpawnBalls; }};
  int made = 0;
  for (int kind = 0; kind <= kLastBallKind; ++kind) {
    for (int i = 0; i < kept_.balls[static_cast<std::size_t>(kind)]; ++i) {
      spawner->SpawnBallOfKind(kind);
      if (++made % kBallsPerFrame == 0) co_yield engine::NextFrame{};
    }
  }
  // Their load, once they touch the rope and the counting runs again (or the landing time is up).
  landBy_ = engine().GetTime().GameSeconds() + kLandingSeconds;
  co_yield engine::WaitUntil{[this] {
    const PlayerManager* live = playerManager.Get();
    return (live && live->ballCountLimit > 0 && !live->canCountBallValue) || engine().GetTime().GameSeconds() >= landBy_;
  }};
  spawner->totalBallCountValue = kept_.countValue;
  spawner->streamHeld = false;
  restoring_ = false;
  Save();
}

}  // namespace vesk::game
