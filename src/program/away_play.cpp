#include "program/away_play.h"

#include <algorithm>
#include <string>

#include "audio/silent_drain.h"
#include "compat/thread_cpu_clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/play_keeper.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "ui/away_notice.h"

namespace program {

void AwayPlay::Begin(double seconds) {
  if (!(seconds > 0.0)) return;
  owedSeconds_ += seconds;
  totalSeconds_ += seconds;
  engine::Log::Info("away for " + std::to_string(static_cast<long long>(seconds)) + " s: the idle play goes on");
}

AwayPlay::Figures AwayPlay::Read(engine::Engine& engine) {
  Figures figures;
  figures.gameSeconds = engine.GetTime().GameSeconds();
  const engine::Scene& scene = engine.GetScene();
  if (const BallSpawner* spawner = scene.FindFirst<BallSpawner>()) figures.balls = spawner->LiveBallCount();
  if (const auto* manager = scene.FindFirst<vesk::game::PlayerManager>()) {
    figures.ropesTorn = static_cast<int>(manager->CutRopeIds().size());
    figures.depth = manager->CanMoveHighScore() ? manager->HighestScoreMetres() : manager->CurrentScoreMetres();
  }
  return figures;
}

bool AwayPlay::Restoring(engine::Engine& engine) {
  const auto* keeper = engine.GetScene().FindFirst<vesk::game::PlayKeeper>();
  return keeper && keeper->Restoring();
}

bool AwayPlay::AtBallCeiling(engine::Engine& engine) {
  const BallSpawner* spawner = engine.GetScene().FindFirst<BallSpawner>();
  return spawner && spawner->LiveBallCount() >= spawner->BallCeiling();
}

bool AwayPlay::Step(engine::Engine& engine) {
  const bool restoring = Restoring(engine);
  if (!restoring) {
    if (owedSeconds_ <= 0.0) return false;
    if (!engine.GetScene().FindFirst<BallSpawner>() && engine.ActiveSceneIndex() > 0) return false;
    if (AtBallCeiling(engine)) {
      owedSeconds_ = 0.0;  // where the idle stream stops: the rest of the time brings nothing
      return false;
    }
    if (!start_ && engine.GetScene().FindFirst<BallSpawner>()) start_ = Read(engine);
  }
  const float step = engine.GetTime().FixedStep();
  engine.Touch().TakeQueued();  // the player's presses wait for the game to be back
  engine.Tick(static_cast<double>(step));
  audio::SilentDrain(engine.Mixer()).Advance(static_cast<double>(step));
  if (!restoring) owedSeconds_ -= static_cast<double>(step);
  return true;
}

bool AwayPlay::Continue(engine::Engine& engine, double budgetMilliseconds) {
  if (owedSeconds_ <= 0.0 && !Restoring(engine)) {
    if (playing_) Finish(engine);
    return false;
  }
  playing_ = true;
  engine.SetDrawing(false);
  engine.Haptics().SetHeld(true);
  const double started = compat::ThreadCpuMilliseconds();
  while (compat::ThreadCpuMilliseconds() - started < budgetMilliseconds && Step(engine)) {
  }
  if (AwayNotice* notice = engine.GetScene().FindFirst<AwayNotice>(); notice && totalSeconds_ >= kToldFromSeconds)
    notice->ShowProgress(static_cast<float>(1.0 - std::max(owedSeconds_, 0.0) / totalSeconds_));
  engine.Haptics().SetHeld(false);
  engine.SetDrawing(true);
  // The frame shows where the play stands: one more step, drawn (part of the time owed). With
  // nothing left the frame ticks as usual.
  if (Step(engine)) return true;
  Finish(engine);
  return false;
}

void AwayPlay::PlayAll(engine::Engine& engine) {
  while (Continue(engine, 1e9)) {
  }
}

void AwayPlay::Finish(engine::Engine& engine) {
  const bool told = totalSeconds_ >= kToldFromSeconds;
  playing_ = false;
  owedSeconds_ = 0.0;
  totalSeconds_ = 0.0;
  AwayNotice* notice = engine.GetScene().FindFirst<AwayNotice>();
  if (!start_) {
    if (notice) notice->Hide();
    return;
  }
  const Figures end = Read(engine);
  AwayGains gains{end.balls - start_->balls, end.ropesTorn - start_->ropesTorn, end.depth,
                  end.gameSeconds - start_->gameSeconds};
  start_.reset();
  lastGains_ = gains;
  engine::Log::Info("the time away brought " + std::to_string(gains.balls) + " balls and " +
                    std::to_string(gains.ropesTorn) + " torn ropes in " +
                    std::to_string(static_cast<long long>(gains.seconds)) + " s of play");
  if (!notice) return;
  if (told && (gains.balls > 0 || gains.ropesTorn > 0)) {
    notice->ShowGains(gains.balls, gains.ropesTorn, gains.depth);
  } else {
    notice->Hide();
  }
}

}  // namespace program
