#pragma once
// Records a session as it is played, for a replay: listens to the inputs the engine takes
// (presses, the screen's size), is told of sales by key, and takes the game's fingerprint every
// checkpoint period and whenever the replay so far is asked for. The engine must outlive it.
//
// Bounded: past kMaxReplayBytes the recording stops (the log says so once) and the replay ends
// at the step where it stopped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "program/session/replay.h"
#include "program/session/replay_file.h"

namespace program {

// Seconds of play between two fingerprints.
inline constexpr double kCheckpointSeconds = 5.0;
// About sixteen hours of busy play.
inline constexpr std::size_t kMaxReplayBytes = 1u << 20;

// The start of a session of this program: its build, the engine's seed, step and save as they
// are now (before the first step), and what the caller knows of the rest.
ReplayStart SessionStart(const engine::Engine& engine, std::string session, bool headless, const SdkSettings& sdk,
                         std::string tuning);

class SessionRecorder : public engine::InputListener {
 public:
  SessionRecorder(engine::Engine& engine, ReplayStart start);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void Pressed(std::uint64_t step, glm::vec2 screenPoint) override;
  void ScreenSized(std::uint64_t step, glm::vec2 size) override;
  // The sell key, before the next step.
  void Sold();
  // The time away is played forward from now: `steps` idle steps (program/away_play.h).
  void Away(std::uint64_t steps);
  // After every step: the fingerprint when a checkpoint is due; the recording stops here when
  // it has reached its bound.
  void AfterStep();

  // The replay so far, ending in the present state (or where the bound stopped it).
  std::string Bytes() const;
  const ReplayStart& Start() const { return start_; }
  bool Stopped() const { return stoppedAt_.has_value(); }

 private:
  void Add(const ReplayInput& input);
  Checkpoint Now() const;
  void StopIfFull();

  engine::Engine& engine_;
  ReplayStart start_;
  ReplayWriter writer_;
  std::optional<Checkpoint> stoppedAt_;
};

}  // namespace program
