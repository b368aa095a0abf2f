/*
 * Plays owed time forward in fixed engine steps, a slice per Continue call. Begin collects
 * seconds, TakeSeconds turns them into steps, and Step runs them one by one until the CPU budget
 * or the debt runs out. Figures read before the first owed step are compared in Finish with those
 * at the end to give the gains. Steps of a play being restored run first and are not charged to
 * the time away.
 */
#include "program/away_play.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/silent_drain.h"
#include "compat/thread_cpu_clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/play_keeper.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "program/session/replay.h"
#include "ui/away_notice.h"

namespace program {

void AwayPlay::Begin(double seconds) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.0)) return;
  owedSeconds_ += seconds;
  engine::Log::Info("away for " + std::to_string(static_cast<long long>(seconds)) + " s: the idle play goes on");
}

void AwayPlay::BeginSteps(std::uint64_t steps) { owedSteps_ = std::min(owedSteps_ + steps, kMostAwaySteps); }

void AwayPlay::TakeSeconds(const engine::Engine& engine) {
  if (owedSeconds_ <= 0.0) return;
  const double step = static_cast<double>(engine.GetTime().FixedStep());
  // A part step counts as a whole one: with a step of 0.25 s, 1.1 s gives 5 steps. The small
  // subtraction keeps rounding noise just above a whole number from adding another.
  const double steps = std::ceil(owedSeconds_ / step - 1e-9);
  owedSeconds_ = 0.0;
  // Compared as doubles first, because casting a value too large for the integer type is
  // undefined.
  BeginSteps(steps >= static_cast<double>(kMostAwaySteps) ? kMostAwaySteps : static_cast<std::uint64_t>(steps));
}

AwayPlay::Figures AwayPlay::Read(engine::Engine& engine) {
  Figures figures;
  figures.gameSeconds = engine.GetTime().GameSeconds();
  const engine::Scene& scene = engine.GetScene();
  if (const BallSpawner* spawner = scene.FindFirst<BallSpawner>()) figures.balls = spawner->LiveBallCount();
  if (const auto* manager = scene.FindFirst<vesk::game::PlayerManager>()) {
    figures.ropesTorn = static_cast<int>(manager->TearCount());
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
    if (owedSteps_ == 0) return false;
    if (!engine.GetScene().FindFirst<BallSpawner>()) return false;  // no game scene yet
    if (AtBallCeiling(engine)) {
      owedSteps_ = announcedSteps_ = 0;  // where the idle stream stops: the rest brings nothing
      return false;
    }
    // Zero means no announced steps are left. If 100 steps are announced and 50 more arrive after
    // 40 are played, 110 are owed but 60 announced; when those run out, the remaining 50 are
    // announced as a second batch. start_ is kept, so the gains cover both, and the total becomes
    // 150.
    if (announcedSteps_ == 0) {
      // The steps start here: a session records them, and the notice comes up before the first
      // (so a replay of them shows it on the same steps).
      announcedSteps_ = owedSteps_;
      if (!start_) {
        start_ = Read(engine);
        totalSteps_ = 0;
      }
      totalSteps_ += owedSteps_;
      told_ = static_cast<double>(totalSteps_) * static_cast<double>(engine.GetTime().FixedStep()) >= kToldFromSeconds;
      if (onPlayed) onPlayed(owedSteps_);
      if (AwayNotice* notice = engine.GetScene().FindFirst<AwayNotice>(); notice && told_) notice->ShowProgress(0.0f);
    }
  }
  engine.Touch().TakeQueued();  // the player's presses wait for the game to be back
  engine.Step();
  // Moves the mixer on by the same step, so sound keeps pace with the game unheard.
  audio::SilentDrain(engine.Mixer()).Advance(static_cast<double>(engine.GetTime().FixedStep()));
  if (!restoring) {
    --owedSteps_;
    --announcedSteps_;
  }
  return true;
}

bool AwayPlay::Continue(engine::Engine& engine, double budgetMilliseconds) {
  TakeSeconds(engine);
  if (owedSteps_ == 0 && !Restoring(engine)) {
    if (playing_) Finish(engine);
    return false;
  }
  playing_ = true;
  engine.Haptics().SetHeld(true);
  const double started = compat::ThreadCpuMilliseconds();
  bool stepped = false;
  while (compat::ThreadCpuMilliseconds() - started < budgetMilliseconds && Step(engine)) stepped = true;
  engine.Haptics().SetHeld(false);
  if (AwayNotice* notice = engine.GetScene().FindFirst<AwayNotice>(); notice && told_ && totalSteps_ > 0)
    notice->ShowProgress(static_cast<float>(1.0 - static_cast<double>(owedSteps_) / static_cast<double>(totalSteps_)));
  // True even if that was the last owed step; the next call then finds nothing owed, runs Finish
  // and returns false.
  if (stepped) return true;
  Finish(engine);
  return false;
}

void AwayPlay::PlayAll(engine::Engine& engine) {
  // The final call, which returns false, is the one that runs Finish.
  while (Continue(engine, 1e9)) {
  }
}

void AwayPlay::Finish(engine::Engine& engine) {
  playing_ = false;
  owedSteps_ = announcedSteps_ = 0;
  const bool told = told_;
  told_ = false;
  AwayNotice* notice = engine.GetScene().FindFirst<AwayNotice>();
  // Empty when only a restored play was stepped, so there are no gains to report.
  if (!start_) return;
  const Figures end = Read(engine);
  // Depth is the end value, while the other figures are differences from the start.
  const AwayGains gains{end.balls - start_->balls, end.ropesTorn - start_->ropesTorn, end.depth,
                        end.gameSeconds - start_->gameSeconds};
  start_.reset();
  lastGains_ = gains;
  engine::Log::Info("the time away brought " + std::to_string(gains.balls) + " balls and " +
                    std::to_string(gains.ropesTorn) + " torn ropes in " +
                    std::to_string(static_cast<long long>(gains.seconds)) + " s of play");
  if (!notice || !told) return;
  if (gains.balls > 0 || gains.ropesTorn > 0) {
    notice->ShowGains(gains.balls, gains.ropesTorn, gains.depth);
  } else {
    notice->Hide();
  }
}

}  // namespace program
