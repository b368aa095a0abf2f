#include "host/host.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include "compat/thread_cpu_clock.h"

namespace host {
namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) { stopSignalled = 1; }

}  // namespace

void ListenForStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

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
  if (hooks_.beforeFrame) hooks_.beforeFrame(frame_);
  PumpEvents();
  if (StopRequested()) {
    Stop();
    return false;
  }
  if (paused_) {
    WaitWhilePaused();
    return true;
  }
  std::uint64_t steps = static_cast<std::uint64_t>(clock_.Advance(FrameSeconds()));
  if (stepLimit_) steps = std::min(steps, *stepLimit_ - std::min(steps_, *stepLimit_));
  for (std::uint64_t i = 0; i < steps; ++i) {
    if (i + 1 == steps) KeepPose();
    RunStep();
  }
  Render(clock_.Alpha());
  Present();
  AdvanceSound(static_cast<double>(steps) * clock_.Step());
  if (hooks_.afterFrame) hooks_.afterFrame(frame_);
  ++frame_;
  if (StopRequested() || (StepLimitReached() && !holdAtLimit_)) {
    Stop();
    return false;
  }
  return true;
}

void Host::RunStep() {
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
  engine_.Prefs().Flush();
}

void Host::PressAt(glm::vec2 screenPoint) {
  constexpr float kGrid = 4.0f;  // quarters of a pixel
  engine_.Touch().QueuePress(glm::round(screenPoint * kGrid) / kGrid);
}

void Host::Key(std::string_view key) { keys_.emplace_back(key); }

void Host::GoToBackground() {
  paused_ = true;
  engine_.Prefs().Flush();
  if (hooks_.onBackground) hooks_.onBackground();
}

}  // namespace host
