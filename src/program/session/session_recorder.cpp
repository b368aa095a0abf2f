/*
 * Turns what happens in a running engine into replay records stamped with step numbers. Inputs go
 * through Add, which drops them once stoppedAt_ is set; AfterStep adds the fingerprint that is due
 * and then checks the size. Bytes can be asked for repeatedly, since closing the replay leaves the
 * writer unchanged and open for more.
 */
#include "program/session/session_recorder.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_hash.h"

namespace program {

ReplayStart SessionStart(const engine::Engine& engine, std::string session, bool headless, const SdkSettings& sdk,
                         std::string tuning) {
  ReplayStart start;
  start.build = BuildId();
  start.session = std::move(session);
  start.seed = engine.Settings().seed;
  start.fixedStep = engine.GetTime().FixedStep();
  start.headless = headless;
  start.sdk = sdk;
  start.tuning = std::move(tuning);
  start.save = engine.Prefs().Values();
  // At least 1, because AfterStep divides the frame count by it.
  start.checkpointEvery = std::max<std::uint64_t>(1, StepsIn(kCheckpointSeconds, start.fixedStep));
  return start;
}

// writer_ reads start_, so start_ must stay declared before it. The engine gets its listener last,
// when the writer is ready for inputs.
SessionRecorder::SessionRecorder(engine::Engine& engine, ReplayStart start)
    : engine_(engine), start_(std::move(start)), writer_(start_) {
  engine_.SetInputListener(this);
}

SessionRecorder::~SessionRecorder() { engine_.SetInputListener(nullptr); }

void SessionRecorder::Add(const ReplayInput& input) {
  if (!stoppedAt_) writer_.Add(input);
}

void SessionRecorder::Pressed(std::uint64_t step, glm::vec2 screenPoint) { Add({step, InputKind::Press, screenPoint}); }

void SessionRecorder::ScreenSized(std::uint64_t step, glm::vec2 size) { Add({step, InputKind::Screen, size}); }

// Stamped with the current frame count, the number ReplayPlayer::BeforeStep compares with.
void SessionRecorder::Sold() { Add({engine_.GetTime().FrameCount(), InputKind::Sell, {}}); }

void SessionRecorder::Away(std::uint64_t steps) {
  // The count travels as the x of a float pair and the player turns it back. A float holds every
  // whole number only up to 16777216, which matters if the cap is raised.
  Add({engine_.GetTime().FrameCount(), InputKind::Away, {static_cast<float>(std::min(steps, kMostAwaySteps)), 0.0f}});
}

void SessionRecorder::AfterStep() {
  if (stoppedAt_) return;
  if (engine_.GetTime().FrameCount() % start_.checkpointEvery == 0) writer_.Add(Now());
  StopIfFull();
}

Checkpoint SessionRecorder::Now() const {
  return {engine_.GetTime().FrameCount(), engine::HashSceneState(engine_.GetScene())};
}

void SessionRecorder::StopIfFull() {
  // Between two steps, so the end is a state the replay reaches; room is left for a step's inputs.
  constexpr std::size_t kRoomForAStep = 16u << 10;
  // The bound is 1048576 bytes and the room 16384, so recording stops once the writer holds
  // 1032192.
  if (writer_.Size() + kRoomForAStep < kMaxReplayBytes) return;
  stoppedAt_ = Now();
  engine::Log::Warning("session recording: the replay reached its bound of " + std::to_string(kMaxReplayBytes) +
                       " bytes; it ends at step " + std::to_string(stoppedAt_->step));
}

std::string SessionRecorder::Bytes() const { return writer_.Finish(stoppedAt_ ? *stoppedAt_ : Now()); }

}  // namespace program
