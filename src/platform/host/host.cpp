/*
 * Drives the engine frame by frame: real time goes into a step clock, the whole steps it yields
 * run the game, and picture, sound and hooks follow. RunFrame fixes that order and calls the
 * platform's virtual functions at their places in it. Stop requests only set flags, which RunFrame
 * polls after pumping events and at the frame's end, so progress is kept on the loop's own thread.
 */
#include "host/host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <string>
#include <utility>

#include "compat/thread_cpu_clock.h"
#include "engine/log.h"

namespace host {
namespace {

// One flag for the whole process, of the type a signal handler may write; nothing here clears it.
volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) { stopSignalled = 1; }

constexpr double kLastSeenEpoch = 1735689600.0;  // 2025-01-01 00:00 UTC

// Seconds of the wall clock since kLastSeenEpoch.
double WallSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count() - kLastSeenEpoch;
}

}  // namespace

void ListenForStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
#ifdef SIGHUP
  std::signal(SIGHUP, OnStopSignal);
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void SignalStop() { stopSignalled = 1; }

bool StopSignalled() { return stopSignalled != 0; }

Host::Host(engine::Engine& engine, HostHooks hooks)
    : engine_(engine),
      hooks_(std::move(hooks)),
      clock_(static_cast<double>(engine.GetTime().FixedStep()), engine.Settings().maxFixedStepsPerFrame) {}

Host::~Host() = default;

bool Host::StopRequested() const { return stopRequested_.load() || StopSignalled(); }

std::uint64_t Host::Run(std::uint64_t maxFrames) {
  const std::uint64_t first = frame_;
  while ((maxFrames == 0 || frame_ - first < maxFrames) && RunFrame()) {
  }
  return frame_ - first;
}

bool Host::RunFrame() {
  if (stopped_) return false;
  if (frame_ == 0) ReportTimeAwaySinceLastKept();
  if (hooks_.beforeFrame) hooks_.beforeFrame(frame_);
  PumpEvents();
  if (StopRequested()) {
    Stop();
    return false;
  }
  // A paused round leaves frame_ alone, so it does not use up Run's maxFrames.
  if (paused_) {
    WaitWhilePaused();
    return true;
  }
  if (hooks_.playForward && hooks_.playForward(frame_)) {
    FrameSeconds();  // the time it took is not the next frame's
    KeepPose();
    Render(1.0);
    Present();
    ++frame_;
    return true;
  }
  std::uint64_t steps = static_cast<std::uint64_t>(clock_.Advance(FrameSeconds()));
  // The inner min stops the unsigned subtraction from wrapping: limit 100 with 98 run cuts 5 steps
  // to 2, and with 103 run gives 0.
  if (stepLimit_) steps = std::min(steps, *stepLimit_ - std::min(steps_, *stepLimit_));
  std::uint64_t ran = 0;
  // A hook may lower the limit mid-frame (a replay's time away steps the game on its own).
  while (ran < steps && !StepLimitReached()) {
    // Of three steps, the pose is kept after the second, so Render blends the last two states.
    if (++ran == steps) KeepPose();
    RunStep();
  }
  Render(clock_.Alpha());
  Present();
  AdvanceSound(static_cast<double>(ran) * clock_.Step());
  if (hooks_.afterFrame) hooks_.afterFrame(frame_);
  ++frame_;
  if (measuresTimeAway_ && engine_.GetTime().RealTime() - lastKept_ >= kKeepProgressSeconds) KeepProgress();
  if (StopRequested() || (StepLimitReached() && !holdAtLimit_)) {
    Stop();
    return false;
  }
  return true;
}

void Host::RunStep() {
  // The exchange empties keys_ first, so a key queued by a hook waits for the next step and cannot
  // disturb this loop.
  for (const std::string& key : std::exchange(keys_, {}))
    if (hooks_.onKey) hooks_.onKey(key);
  if (hooks_.beforeStep) hooks_.beforeStep(steps_);
  const double start = compat::ThreadCpuMilliseconds();
  engine_.Step();
  ticks_.Add(compat::ThreadCpuMilliseconds() - start);
  if (hooks_.afterStep) hooks_.afterStep(steps_);
  ++steps_;
}

void Host::Stop() {
  stopped_ = true;
  KeepProgress();
}

void Host::KeepProgress() {
  // Set before the engine keeps its progress, so the time is written along with it. The clamp
  // keeps the value within an int; a clock before 2025 stores 0.
  if (measuresTimeAway_)
    engine_.Prefs().SetInt(kLastSeenKey, static_cast<int>(std::clamp(std::floor(WallSeconds()), 0.0, 2147483647.0)));
  engine_.KeepProgress();
  lastKept_ = engine_.GetTime().RealTime();
}

void Host::ReportTimeAwaySinceLastKept() {
  engine::PreferenceStore& prefs = engine_.Prefs();
  if (!measuresTimeAway_ || !prefs.HasKey(kLastSeenKey)) return;
  const double away = WallSeconds() - prefs.GetInt(kLastSeenKey);
  if (away < 0.0) {
    engine::Log::Warning("the clock is behind the last save (by " + std::to_string(static_cast<long long>(-away)) +
                         " s); no time away is counted");
    return;
  }
  if (hooks_.onAway) hooks_.onAway(away);
}

void Host::PressAt(glm::vec2 screenPoint) {
  constexpr float kGrid = 4.0f;  // quarters of a pixel
  // For example, 10.3 scales to 41.2, rounds to 41 and becomes 10.25.
  engine_.Touch().QueuePress(glm::round(screenPoint * kGrid) / kGrid);
  ++presses_;
}

void Host::Key(std::string_view key) { keys_.emplace_back(key); }

void Host::GoToBackground() {
  // A repeated call while paused keeps the first departure time, so the whole absence counts.
  if (!paused_ && measuresTimeAway_) wentAwayAt_ = WallSeconds();
  paused_ = true;
  KeepProgress();
  if (hooks_.onBackground) hooks_.onBackground();
}

void Host::ComeBack() {
  paused_ = false;
  // Negative means no departure was timed; resetting it below keeps one absence from being
  // reported twice.
  if (wentAwayAt_ < 0.0) return;
  const double away = std::max(0.0, WallSeconds() - wentAwayAt_);
  wentAwayAt_ = -1.0;
  if (hooks_.onAway) hooks_.onAway(away);
}

}  // namespace host
