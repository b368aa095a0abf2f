#pragma once
// The host contract: what every host (headless, SDL window, browser canvas, a phone later) does
// around the engine. A host makes its window or canvas (or none) when it is made, then each frame
//   1. pumps the platform's events: presses into the engine's touch queue, keys to the program,
//      going to the background (the preferences are written) and coming back, requests to quit;
//   2. steps the engine by the frame's time (Engine::Tick, the one frame function);
//   3. renders at the engine's render point and presents the picture;
//   4. mixes the frame's sound to the device, or drains it as a silent device would;
// and it stops on request (RequestStop, Ctrl-C or SIGTERM, closing the window or the page),
// writing the preferences as it goes. RunFrame is that frame, shared by every host; a host fills
// the platform's part through the virtual functions below and knows nothing of the game.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "host/tick_times.h"

namespace host {

// What the program hangs on a host, whichever it is.
struct HostHooks {
  // Before every tick, with the number of the frame (from 0): bots and scripts act here.
  std::function<void(std::uint64_t frame)> beforeTick;
  // After every frame: its tick, drawing and sound.
  std::function<void(std::uint64_t frame)> afterFrame;
  // A key went down (not a repeat): "Space", "S", "Escape".
  std::function<void(std::string_view key)> onKey;
};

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
  // A press at a screen point (pixels, origin bottom-left), as a finger or a click makes one.
  void PressAt(glm::vec2 screenPoint);

  bool Paused() const { return paused_; }
  std::uint64_t FrameCount() const { return frame_; }
  // The CPU time of every tick so far.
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
  // The seconds this frame steps the engine by: real time since the last frame, or a fixed step.
  virtual double FrameSeconds() = 0;
  // At the engine's render point, inside the tick: draws the frame.
  virtual void Render() {}
  // After the tick: shows what Render drew.
  virtual void Present() {}
  // After the tick: the frame's sound goes to the device or is drained silently.
  virtual void AdvanceSound(double seconds) = 0;

  // For PumpEvents.
  void Key(std::string_view key);
  // Pauses the loop and writes the preferences: the platform may end the app while it is away.
  void GoToBackground();
  void ComeBack() { paused_ = false; }

 private:
  void Stop();

  engine::Engine& engine_;
  HostHooks hooks_;
  TickTimes ticks_;
  std::uint64_t frame_ = 0;
  bool paused_ = false;
  bool stopped_ = false;
  std::atomic<bool> stopRequested_{false};
};

// Ctrl-C and SIGTERM ask every host to stop (see Host::StopRequested). The program calls this
// once at start; a host ends its frame, writes the preferences and returns from Run.
void ListenForStopSignals();
bool StopSignalled();

}  // namespace host
