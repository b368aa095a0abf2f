/*
 * Feeds a recorded session's inputs back into a running engine and checks that the game comes out
 * the same. BeforeStep and AfterStep go around each engine step and both go by the engine's frame
 * count. One cursor walks the inputs and another the checkpoints; they only move forward, so steps
 * must come in rising order. The first fingerprint that differs settles the result, and AfterStep
 * answers false from then on.
 */
#include "program/session/replay_player.h"

#include <algorithm>

#include "engine/scene_hash.h"
#include "program/away_play.h"
#include "program/game_controls.h"

namespace program {

ReplayPlayer::ReplayPlayer(Replay replay, std::uint64_t lastStep, std::function<void()> sold,
                           std::function<void(std::uint64_t steps)> away)
    : replay_(std::move(replay)),
      lastStep_(std::min(lastStep, replay_.end.step)),
      sold_(std::move(sold)),
      away_(std::move(away)) {}

void ReplayPlayer::BeforeStep(engine::Engine& engine) {
  const std::uint64_t step = engine.GetTime().FrameCount();
  (void)engine.Touch().TakeQueued();  // only the replay's presses count
  // Several inputs may carry the same step: they are taken in recorded order, up to the first one
  // whose step is still to come.
  for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].step <= step; ++nextInput_) {
    const ReplayInput& input = replay_.inputs[nextInput_];
    if (input.step < step) continue;  // none: the replay started at its first step
    switch (input.kind) {
      case InputKind::Press: engine.Touch().QueuePress(input.value); break;
      case InputKind::Sell:
        if (sold_) sold_();
        PressSellKey(engine);
        break;
      case InputKind::Screen: screen_ = input.value; break;
      case InputKind::Away: {
        // The idle steps run inside this call, before the size is set below the loop, so they need
        // it here.
        if (screen_) engine.SetScreenSize(*screen_);
        AwayPlay play;
        play.onPlayed = away_;
        play.BeginSteps(static_cast<std::uint64_t>(input.value.x));
        play.PlayAll(engine);
        break;
      }
    }
  }
  if (screen_) engine.SetScreenSize(*screen_);
}

bool ReplayPlayer::AfterStep(const engine::Engine& engine) {
  if (differsAfter_) return false;
  const std::uint64_t step = engine.GetTime().FrameCount();
  // Past where it stops the game is no longer the session's (a bot plays on): nothing to compare.
  if (step > lastStep_) return true;
  const auto compare = [&](const Checkpoint& checkpoint) {
    ++compared_;
    if (engine::HashSceneState(engine.GetScene()) != checkpoint.hash) differsAfter_ = step;
  };
  // Checkpoints whose step went by without a call are passed over uncompared: with checkpoints at
  // 300 and 600 and a first call at 600, only the second is hashed.
  while (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].step <= step) {
    if (replay_.checkpoints[nextCheckpoint_].step == step) compare(replay_.checkpoints[nextCheckpoint_]);
    ++nextCheckpoint_;
  }
  if (!differsAfter_ && step == replay_.end.step) compare(replay_.end);
  return !differsAfter_;
}

}  // namespace program
