#pragma once
// What a run of the program plays, worked out before its engine is made: the start a recording
// of it begins with (the command line's, or the replay's), the replay to play, if any, with the
// step it stops at, and the recording a replay profile presses from.
#include <cstdint>
#include <optional>

#include "program/session/replay.h"

namespace program {

struct RunPlan {
  ReplayStart start;
  std::optional<Replay> replay;
  std::uint64_t replayLastStep = 0;
  std::optional<Replay> profileReplay;  // what a replay profile (--bot replay:FILE) presses
};

// The screen's size the replay had after `step` steps (its first one before it had any; the
// engine's default without one).
glm::vec2 ReplayScreenAt(const Replay& replay, std::uint64_t step);

}  // namespace program
