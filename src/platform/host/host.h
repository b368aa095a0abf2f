#pragma once
// The host contract: what every host (headless, SDL window, browser canvas, a phone later) does
// around the engine. The game advances by one fixed step (the engine's) in every host, whatever
// the display does. A host makes its window or canvas (or none) when it is made, then each frame
//   1. pumps the platform's events: presses into the engine's touch queue, keys for the program,
//      going to the background (the preferences are written) and coming back, requests to quit;
//   2. adds the real time since the last frame to its step clock and runs as many steps of the
//      game (Engine::Step) as that holds, at most the engine's maxFixedStepsPerFrame (a slow
//      frame drops the rest rather than spiral); the keys pumped land before the next step;
//   3. draws the picture between the states of the last two steps, as far as the time left over
//      reaches, and presents it;
//   4. mixes the frame's sound to the device, or drains it as a silent device would;
// and it stops on request (RequestStop, Ctrl-C or SIGTERM, closing the window or the page),
// keeping the progress as it goes (Engine::KeepProgress: the game saves what must survive, then
// the preferences are written). A host a person plays on also keeps it every few seconds, for a
// crash, and measures the time the player was away (HostHooks::onAway). RunFrame is that frame,
// shared by every host; a host fills the platform's part through the virtual functions below and knows nothing of the game.
//
// So the game is its seed and the inputs of each step: a press, a key or a resize lands on the
// step after the frame that pumped it, and the same inputs on the same steps give the same game
// at 30 Hz, 144 Hz or uneven frames.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "host/step_clock.h"
#include "host/tick_times.h"

namespace host {

// What the program hangs on a host, whichever it is.
struct HostHooks {
  // Before every frame, before its events are pumped.
  std::function<void(std::uint64_t frame)> beforeFrame;
  // Before every step, with the number of steps this host ran before it (from 0): bots, scripts
  // and replays act here.
  std::function<void(std::uint64_t step)> beforeStep;
  // After every step.
  std::function<void(std::uint64_t step)> afterStep;
  // After every frame: its steps, drawing and sound.
  std::function<void(std::uint64_t frame)> afterFrame;
  // A key went down (not a repeat): "Space", "S", "Escape". Called before the next step.
  std::function<void(std::string_view key)> onKey;
  // The game went to the background, its preferences written: the platform may end it there.
  std::function<void()> onBackground;
  // The player was away this many seconds of the wall clock: when the game comes back from the
  // background, and at the first frame since the progress was last kept (a close or a crash).
  // Only hosts a person plays on (a window, a page) measure it.
  std::function<void(double seconds)> onAway;
  // Before every frame: the program may play game time forward behind the scenes instead of the
  // frame's own steps (then it answers true, and the frame draws where the game stands).
  std::function<bool(std::uint64_t frame)> playForward;
};

// Where a host that measures time away keeps the wall clock of the last kept progress: seconds
// since 2025-01-01 UTC, a whole number of 32 bits until 2093.
inline constexpr const char* kLastSeenKey = "LastSeen";
// Hosts a person plays on keep the game's progress this often (real seconds), for a crash.
inline constexpr double kKeepProgressSeconds = 5.0;

class Host {
 public:
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Runs frames until the host stops or `maxFrames` frames ran (0: no limit); the frames run.
  std::uint64_t Run(std::uint64_t maxFrames = 0);
  // One frame (see above). While paused it only waits for events. False once the host stops;
  // the preferences are written by then.
  bool RunFrame();

  // Ends the loop after the current frame. Safe from any thread.
  void RequestStop() { stopRequested_ = true; }
  // A stop was asked for, by RequestStop or by a stop signal.
  bool StopRequested() const;
  // The host stops once it has run this many steps, the last frame cut short to them.
  void StopAfterSteps(std::uint64_t steps) {
    stepLimit_ = steps;
    holdAtLimit_ = false;
  }
  // The host runs no steps past this many but goes on drawing frames until it is stopped.
  void HoldAfterSteps(std::uint64_t steps) {
    stepLimit_ = steps;
    holdAtLimit_ = true;
  }
  // A press at a screen point (pixels, origin bottom-left), as a finger or a click makes one.
  // The point is rounded to a quarter of a pixel, a grid a replay stores exactly.
  void PressAt(glm::vec2 screenPoint);
  // The presses handed to the engine so far.
  std::uint64_t PressCount() const { return presses_; }

  bool Paused() const { return paused_; }
  std::uint64_t FrameCount() const { return frame_; }
  std::uint64_t StepCount() const { return steps_; }
  const StepClock& Clock() const { return clock_; }
  // The CPU time of every step so far.
  const TickTimes& Ticks() const { return ticks_; }
  engine::Engine& GameEngine() const { return engine_; }

 protected:
  Host(engine::Engine& engine, HostHooks hooks);

  // The platform's part of a frame, in the order RunFrame calls them.
  // Takes the platform's events and turns them into PressAt, Key, GoToBackground, ComeBack and
  // RequestStop.
  virtual void PumpEvents() = 0;
  // While paused, instead of a frame: waits a little for events (a window blocks on its queue).
  virtual void WaitWhilePaused() {}
  // The real seconds since the last frame (a host that stands in for a screen: its frame time).
  virtual double FrameSeconds() = 0;
  // Before the last step of a frame: the state the next picture is drawn from, with the last.
  virtual void KeepPose() {}
  // After the frame's steps: draws the picture `alpha` (0 to 1) of the way from the state kept
  // by KeepPose to the present one.
  virtual void Render(double alpha) { (void)alpha; }
  // Shows what Render drew.
  virtual void Present() {}
  // The frame's sound (the seconds its steps stepped) goes to the device or is drained silently.
  virtual void AdvanceSound(double seconds) = 0;

  // For PumpEvents. A key reaches the program before the next step.
  void Key(std::string_view key);
  // Pauses the loop and keeps the progress: the platform may end the app while it is away.
  void GoToBackground();
  // Back from the background: the time away goes to the program (onAway).
  void ComeBack();
  // A person plays on this host: it keeps the progress every few seconds and measures the time
  // the player was away by the wall clock (a fixed-step run never reads it).
  void MeasureTimeAway() { measuresTimeAway_ = true; }

 private:
  void RunStep();
  bool StepLimitReached() const { return stepLimit_ && steps_ >= *stepLimit_; }
  void Stop();
  void KeepProgress();
  void ReportTimeAwaySinceLastKept();

  engine::Engine& engine_;
  HostHooks hooks_;
  StepClock clock_;
  TickTimes ticks_;
  std::vector<std::string> keys_;  // pumped, for the next step
  std::uint64_t frame_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t presses_ = 0;
  std::optional<std::uint64_t> stepLimit_;
  bool holdAtLimit_ = false;
  bool paused_ = false;
  bool stopped_ = false;
  bool measuresTimeAway_ = false;
  double wentAwayAt_ = -1.0;  // the wall clock when the game went to the background
  double lastKept_ = 0.0;     // the engine's real time when the progress was last kept
  std::atomic<bool> stopRequested_{false};
};

// Ctrl-C, SIGTERM and SIGHUP (the terminal went away) ask every host to stop (see
// Host::StopRequested). The program calls this once at start; a host ends its frame, writes the
// preferences and returns from Run. SIGPIPE is ignored: a write to a pipe nobody reads fails
// instead of killing the game before it has kept anything.
void ListenForStopSignals();
// Asks every host to stop, as a stop signal does. Safe from any thread and a signal handler.
void SignalStop();
bool StopSignalled();

}  // namespace host
