#pragma once
// The engine: owns the scene and the frame services and runs one frame per Tick, in this order:
//   0. a requested scene load replaces the scene; work posted from other threads runs;
//   1. time: delta = min(real delta, maximum delta) x time scale; real time always advances;
//   2. OnFirstFrame for components that started running since the last frame;
//   3. fixed steps while the accumulator allows (physics and ropes, then their contact events);
//   4. the real-time systems advance by the frame's real delta (the SDK stand-ins' due tasks),
//      then the work they posted to the main thread runs, then the input events of the frame
//      (finger-down, then button clicks);
//   5. OnFrame; 6. routines that are due; 7. tweens and their completions; 8. OnLateFrame;
//   9. due delayed destructions, then end-of-frame destructions;
//  10. the render callback (tests; a host draws after its steps instead), then end-of-frame
//      routines;
//  11. the preference store writes itself if anything changed.
// Every host calls Step, a Tick by the fixed step: the game advances one fixed step at a time
// (one physics step, one pass of every per-frame hook, routine and tween), as many as real time
// asks (host/host.h). Tick with other deltas serves tests of frame-time rules.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "audio/mixer.h"
#include "diagnostics/log_channel.h"
#include "engine/application.h"
#include "engine/handler_list.h"
#include "engine/main_thread_queue.h"
#include "engine/play_events.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "engine/routine_runner.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "haptics/haptics.h"
#include "input/touch.h"
#include "tween/tweens.h"

namespace engine {

// Something stepped at the fixed rate (the physics solver).
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void FixedStep(float deltaTime) = 0;
};

// Something advanced by the real time of every frame, whatever the time scale (the SDK
// stand-ins' task queue): a headless run advances it by its fixed step.
class RealTimeSystem {
 public:
  virtual ~RealTimeSystem() = default;
  virtual void AdvanceRealTime(double seconds) = 0;
};

// What the game takes in from outside, as the engine takes it: a session recorder listens here.
// `step` is the number of steps run before the one the input lands on.
class InputListener {
 public:
  virtual ~InputListener() = default;
  // A press reached the game (the finger-down event or a button) in this step.
  virtual void Pressed(std::uint64_t step, glm::vec2 screenPoint) = 0;
  // The screen had this size from this step on.
  virtual void ScreenSized(std::uint64_t step, glm::vec2 size) = 0;
};

struct EngineSettings {
  std::uint32_t seed = 1;
  float fixedStep = 1.0f / 60.0f;
  std::filesystem::path dataFolder;  // empty: preferences stay in memory
  StoredKeyRules storedKeyRules;     // what each stored key may hold (checked on load)
  bool headless = true;
  // A slow frame does not spiral into ever more steps: at most this many physics steps per Tick,
  // and at most this many Steps per frame of a host.
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& GetScene() { return *scene_; }
  const Scene& GetScene() const { return *scene_; }
  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Random& GetRandom() { return random_; }
  PreferenceStore& Prefs() { return prefs_; }
  const PreferenceStore& Prefs() const { return prefs_; }
  RoutineRunner& Routines() { return routines_; }
  tween::Tweens& Tweens() { return tweens_; }
  input::Touch& Touch() { return touch_; }
  haptics::Haptics& Haptics() { return haptics_; }
  audio::Mixer& Mixer() { return mixer_; }
  Application& App() { return application_; }
  MainThreadQueue& MainThread() { return mainThread_; }
  const PlayEventChannel& PlayEvents() const { return playEvents_; }
  PlayEventChannel& PlayEvents() { return playEvents_; }
  const EngineSettings& Settings() const { return settings_; }

  // Screen size in pixels, for UI layout and hit tests.
  glm::vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
  // Screen pixels per point, the density-independent unit of sizes that should look the same on
  // every screen (a browser's CSS pixel); 1 on a desktop window.
  float ScreenDensity() const { return screenDensity_; }
  void SetScreenDensity(float pixelsPerPoint) { screenDensity_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f; }

  void RegisterScene(int index, SceneBuilder builder);
  // The new scene replaces the current one at the start of the next frame.
  void LoadScene(int index);
  int ActiveSceneIndex() const { return activeScene_; }
  // Loads a scene right away (program start and tests).
  void LoadSceneNow(int index);

  void AddFixedStepSystem(FixedStepSystem* system);
  void RemoveFixedStepSystem(FixedStepSystem* system);
  // Adding a system twice keeps one entry.
  void AddRealTimeSystem(RealTimeSystem* system);
  void RemoveRealTimeSystem(RealTimeSystem* system);
  void SetRenderCallback(std::function<void()> render) { render_ = std::move(render); }
  // The listener of the inputs (presses, the screen's size), or none.
  // A new listener hears the screen's size at the next step.
  void SetInputListener(InputListener* listener) {
    inputListener_ = listener;
    listenedScreenSize_.reset();
  }


  // The host is about to write the preference store to keep the game's progress (every few
  // seconds, and when the app goes to the background or closes): whatever must survive a close or
  // a crash is put into the store now.
  events::HandlerList<> onSaving;
  // Raises onSaving, then writes the store.
  void KeepProgress();

  void Tick(double realDelta);
  // One step of the game: a Tick by the fixed step.
  void Step() { Tick(static_cast<double>(time_.FixedStep())); }

 private:
  void DispatchInput(std::uint64_t step);
  void RunFixedSteps();
  void AdvanceRealTimeSystems(double realDelta);

  EngineSettings settings_;
  diagnostics::LogRoute previousLogRoute_;  // put back when this engine goes
  Time time_;
  Random random_;
  PreferenceStore prefs_;
  RoutineRunner routines_;
  tween::Tweens tweens_;
  input::Touch touch_;
  haptics::Haptics haptics_;
  audio::Mixer mixer_;
  Application application_;
  MainThreadQueue mainThread_;
  PlayEventChannel playEvents_;
  std::unique_ptr<Scene> scene_;
  std::map<int, SceneBuilder> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<FixedStepSystem*> fixedSystems_;
  std::vector<RealTimeSystem*> realTimeSystems_;
  double fixedAccumulator_ = 0.0;
  std::function<void()> render_;
  InputListener* inputListener_ = nullptr;
  glm::vec2 screenSize_{540.0f, 960.0f};
  std::optional<glm::vec2> listenedScreenSize_;  // the size the listener was told last
  float screenDensity_ = 1.0f;
};

}  // namespace engine
