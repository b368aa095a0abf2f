/*
 * Runs the frame loop that the platform hosts share. Run repeats RunFrame, which calls the virtual
 * platform steps around the engine's tick, while Render is reached from inside the tick through a
 * callback. Stop requests come from an atomic flag or from the signal flag, and both end in Stop.
 */
#include "host/host.h"

#include <csignal>

#include "compat/thread_cpu_clock.h"

namespace host {
namespace {

// A signal handler may do very little, so it only sets this flag, which the loop polls.
volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) { stopSignalled = 1; }

}  // namespace

void ListenForStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopSignalled() { return stopSignalled != 0; }

Host::Host(engine::Engine& engine, HostHooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
  engine_.SetRenderCallback([this] { Render(); });
}

// The callback captures this, so it must not outlive the host.
Host::~Host() { engine_.SetRenderCallback({}); }

bool Host::StopRequested() const { return stopRequested_.load() || StopSignalled(); }

std::uint64_t Host::Run(std::uint64_t maxFrames) {
  const std::uint64_t first = frame_;
  while ((maxFrames == 0 || frame_ - first < maxFrames) && RunFrame()) {
  }
  return frame_ - first;
}

bool Host::RunFrame() {
  if (stopped_) return false;
  PumpEvents();
  if (StopRequested()) {
    Stop();
    return false;
  }
  // A paused pass leaves frame_ alone, so it does not count towards maxFrames.
  if (paused_) {
    WaitWhilePaused();
    return true;
  }
  const double seconds = FrameSeconds();
  if (hooks_.beforeTick) hooks_.beforeTick(frame_);
  const double start = compat::ThreadCpuMilliseconds();
  engine_.Tick(seconds);
  ticks_.Add(compat::ThreadCpuMilliseconds() - start);
  Present();
  AdvanceSound(static_cast<double>(engine_.GetTime().RealFrameDelta()));
  if (hooks_.afterFrame) hooks_.afterFrame(frame_);
  ++frame_;
  // Catches a stop asked for during the frame, which has already been counted.
  if (StopRequested()) {
    Stop();
    return false;
  }
  return true;
}

void Host::Stop() {
  stopped_ = true;
  engine_.Prefs().Flush();
}

void Host::PressAt(glm::vec2 screenPoint) { engine_.Touch().QueuePress(screenPoint); }

void Host::Key(std::string_view key) {
  if (hooks_.onKey) hooks_.onKey(key);
}

void Host::GoToBackground() {
  paused_ = true;
  engine_.Prefs().Flush();
}

}  // namespace host
