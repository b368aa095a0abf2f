/*
 * Ties the scene, time, input and other services into one frame loop driven by Tick. A scene
 * request waits in pendingScene_ until the next Tick starts, so hooks never lose their scene
 * midway through a frame. Frame time collects in fixedAccumulator_ and is spent in whole fixed
 * steps, while real-time systems get the unscaled delta. Library log lines are routed to the
 * engine's log from construction until destruction.
 */
#include "engine/engine.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/ui_hit_test.h"

#ifndef ROPEFALL_VERSION
#define ROPEFALL_VERSION "0.0.0"
#endif

namespace engine {
namespace {

LogLevel LevelOf(diagnostics::LogSeverity severity) {
  switch (severity) {
    case diagnostics::LogSeverity::Warning: return LogLevel::Warning;
    case diagnostics::LogSeverity::Error: return LogLevel::Error;
    case diagnostics::LogSeverity::Info: break;
  }
  return LogLevel::Info;
}

// The libraries below the engine (physics, ropes, renderer, mixer) keep their own log channels;
// while an engine lives their lines go into its log, tagged with the channel, whatever the host.
void WriteChannelLine(std::string_view channel, diagnostics::LogSeverity severity, std::string_view line) {
  Log::Write(LevelOf(severity), std::string(channel) + ": " + std::string(line));
}

}  // namespace

// Members initialise in the order the header declares them: settings_ comes first because the
// seed, data folder and key rules are read from it after the parameter was moved away.
Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      previousLogRoute_(diagnostics::RouteAllChannels(WriteChannelLine)),
      random_(settings_.seed),
      prefs_(settings_.dataFolder, settings_.storedKeyRules),
      routines_(time_),
      tweens_([this] { return time_.FrameCount(); }),
      scene_(std::make_unique<Scene>(*this)) {
  time_.SetFixedStep(settings_.fixedStep);
  application_.version = ROPEFALL_VERSION;
  application_.isHeadless = settings_.headless;
  if (!settings_.dataFolder.empty()) {
    application_.dataPlace = settings_.dataFolder.string();
    application_.howToClearData = "delete that folder";
  }
}

Engine::~Engine() {
  prefs_.Flush();
  // The scene goes while the other services still exist, so its teardown can use them, and before
  // the log route is put back, so channel lines written meanwhile still reach this engine's log.
  scene_.reset();
  diagnostics::RouteAllChannels(std::move(previousLogRoute_));
}

void Engine::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void Engine::LoadScene(int index) {
  if (!scenes_.contains(index)) {
    Log::Error("LoadScene: no scene with index " + std::to_string(index));
    return;
  }
  // A second request before the next Tick overwrites the first, so only the last one loads.
  pendingScene_ = index;
}

void Engine::LoadSceneNow(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    Log::Error("LoadScene: no scene with index " + std::to_string(index));
    return;
  }
  // Cleared before the builder runs, so a LoadScene call made inside the builder survives to the
  // next frame.
  pendingScene_ = -1;
  scene_->UnloadAllButSurvivors();
  activeScene_ = index;
  scene_->BeginBuild();
  try {
    it->second(*scene_);
  } catch (const std::exception& error) {
    Log::Error("building scene " + std::to_string(index) + " failed: " + error.what());
  }
  // Runs even when the builder threw, so every BeginBuild is matched; whatever was built before
  // the exception stays in the scene.
  scene_->EndBuild();
}

void Engine::AddFixedStepSystem(FixedStepSystem* system) { fixedSystems_.push_back(system); }

void Engine::RemoveFixedStepSystem(FixedStepSystem* system) { std::erase(fixedSystems_, system); }

void Engine::AddRealTimeSystem(RealTimeSystem* system) {
  if (system && std::find(realTimeSystems_.begin(), realTimeSystems_.end(), system) == realTimeSystems_.end())
    realTimeSystems_.push_back(system);
}

void Engine::RemoveRealTimeSystem(RealTimeSystem* system) { std::erase(realTimeSystems_, system); }

void Engine::AdvanceRealTimeSystems(double realDelta) {
  // Looping over a copy lets a system add or remove entries from within its call; the change
  // counts from the next frame.
  const std::vector<RealTimeSystem*> systems = realTimeSystems_;
  for (RealTimeSystem* system : systems) system->AdvanceRealTime(realDelta);
  // What they raised for the game (SDK callbacks through the main-thread queue) lands this frame.
  if (!systems.empty()) mainThread_.Drain();
}

void Engine::RunFixedSteps() {
  const auto step = static_cast<double>(time_.FixedStep());
  // The remainder carries over: with a step of 1/60 s, a frame of 0.04 s runs two steps and leaves
  // about 0.0067 s for the next frame.
  fixedAccumulator_ += time_.FrameDeltaSeconds();
  int steps = 0;
  // A small tolerance keeps a frame of exactly one step from slipping by rounding.
  while (fixedAccumulator_ + 1e-9 >= step && steps < settings_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    const std::vector<FixedStepSystem*> systems = fixedSystems_;
    for (FixedStepSystem* system : systems) system->FixedStep(static_cast<float>(step));
  }
  // At the cap, the backlog is cut to one step at most. With 15 steps due and a cap of 8, the 7
  // left over shrink to 1, and the game runs slow instead of catching up.
  if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::DispatchInput(std::uint64_t step) {
  // An empty listenedScreenSize_ differs from every size, so a new listener is told at once, and
  // before the presses that depend on that size.
  if (inputListener_ && listenedScreenSize_ != screenSize_) {
    inputListener_->ScreenSized(step, screenSize_);
    listenedScreenSize_ = screenSize_;
  }
  for (const input::Finger& finger : touch_.TakeQueued()) {
    if (inputListener_) inputListener_->Pressed(step, finger.screenPosition);
    // Looked up afresh for each finger, so a press sees the changes that an earlier press in the
    // same frame made to the scene.
    const PressTarget target = TargetOfPress(*scene_, finger.screenPosition, screenSize_);
    if (!target.taken) touch_.onFingerDown.Invoke(finger);
    if (target.button) target.button->Click();
  }
}

void Engine::KeepProgress() {
  onSaving.Invoke();
  prefs_.Flush();
}

void Engine::Tick(double realDelta) {
  // Read before BeginFrame, so input is stamped with the count as it stood when this frame began.
  const std::uint64_t step = time_.FrameCount();
  if (pendingScene_ >= 0) LoadSceneNow(pendingScene_);
  mainThread_.Drain();
  time_.BeginFrame(realDelta);
  haptics_.SetNow(time_.RealTime());
  scene_->RunFirstFrames();
  RunFixedSteps();
  AdvanceRealTimeSystems(std::max(0.0, realDelta));
  DispatchInput(step);
  scene_->RunFrameHooks();
  routines_.RunDue();
  tweens_.Update(time_.FrameDeltaSeconds());
  scene_->RunLateFrameHooks();
  scene_->RunDestructions();
  if (render_) render_();
  routines_.RunEndOfFrame();
  if (prefs_.Dirty()) prefs_.Flush();
}

}  // namespace engine
