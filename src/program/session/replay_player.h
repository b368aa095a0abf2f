#pragma once
// Plays a replay into the engine, step by step: before each step the inputs stamped with it (its
// presses queued, its sales by key made, the screen's size set: the recorded one before every
// step, so a window resized meanwhile changes nothing), after each step the checkpoint due then
// compared with the game. Presses that did not come from the replay (a window's) are dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/engine.h"
#include "program/session/replay.h"

namespace program {

class ReplayPlayer {
 public:
  // Plays up to `lastStep` steps (at most the replay's end). `sold` hears of each sale by key it
  // makes (a run that records the replay again records it too).
  // The time away recorded is played forward again here; `away` hears of it as `sold` of a sale.
  ReplayPlayer(Replay replay, std::uint64_t lastStep, std::function<void()> sold = {},
               std::function<void(std::uint64_t steps)> away = {});

  void BeforeStep(engine::Engine& engine);
  // After a step: false once the game differs from the recording (at this step or before). Only
  // the checkpoints up to lastStep count.
  bool AfterStep(const engine::Engine& engine);

  const Replay& Played() const { return replay_; }
  std::uint64_t LastStep() const { return lastStep_; }
  // The step after which the game first differed from a checkpoint; none while it agrees.
  std::optional<std::uint64_t> DiffersAfter() const { return differsAfter_; }
  // The checkpoints compared so far (the end among them once reached).
  std::size_t Compared() const { return compared_; }

 private:
  Replay replay_;
  std::uint64_t lastStep_;
  std::function<void()> sold_;
  std::function<void(std::uint64_t steps)> away_;
  std::size_t nextInput_ = 0;
  std::size_t nextCheckpoint_ = 0;
  std::size_t compared_ = 0;
  std::optional<glm::vec2> screen_;
  std::optional<std::uint64_t> differsAfter_;
};

}  // namespace program
