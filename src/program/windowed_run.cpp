/*
 * Runs the game through the SDL host, in a window or offscreen for one picture. RunWindowed picks
 * the path: Play, ReplayScreenshot or ScriptedScreenshot. Each sets up its helpers, hangs them on
 * the host's hooks, creates the host and runs it. The hooks capture locals by reference, so those
 * are declared before the host and outlive it. The live pointer stays null until the host exists,
 * which is why hooks test it before asking for a stop.
 */
#include "program/windowed_run.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "gfx/png_writer.h"
#include "host/sdl/sdl_host.h"
#include "program/away_play.h"
#include "program/event_recorder.h"
#include "program/game_controls.h"
#include "program/output_files.h"
#include "program/program_options.h"
#include "program/replay_verdict.h"
#include "program/run_plan.h"
#include "program/screenshot_script.h"
#include "program/session/replay_player.h"
#include "program/session/session_keeper.h"

namespace program {
namespace {

// The base for window and offscreen runs alike, so both get the same poses.
host::SdlHostSettings GameHostSettings() {
  host::SdlHostSettings settings;
  settings.frame.uiPoses = GameUiPoses();
  return settings;
}

// Offscreen, silent, one step a frame, each picture the state of its step.
host::SdlHostSettings OffscreenSettings(int width, int height, float step) {
  host::SdlHostSettings settings = GameHostSettings();
  settings.offscreen = true;
  settings.window.width = width;
  settings.window.height = height;
  settings.window.visible = false;
  settings.window.vsync = false;
  // The fixed step stands in for the measured frame time, so the course of the game does not
  // depend on how fast the machine draws.
  settings.frameSeconds = [step] { return static_cast<double>(step); };
  settings.drawLatest = true;
  settings.audio = false;
  settings.haptics = false;
  return settings;
}

int Play(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  host::SdlHost* live = nullptr;
  // A live session is kept among the recent ones; a replay only when it is recorded again.
  std::optional<SessionKeeper> keeper;
  SessionKeeping keeping = RecordOnly(options.record);
  if (!plan.replay) keeping.dataDir = engine.Prefs().Folder();
  // With neither a folder nor a --record file there is no keeper at all, so each use below tests
  // for it. A replay without --record is such a run.
  if (keeping.dataDir || !keeping.recordFile.empty()) keeper.emplace(engine, plan.start, keeping);
  std::optional<ReplayPlayer> player;
  if (plan.replay)
    player.emplace(*plan.replay, plan.replayLastStep, [&] { keeper ? keeper->Sold() : void(); },
                   [&](std::uint64_t steps) { keeper ? keeper->Away(steps) : void(); });
  host::HostHooks hooks;
  hooks.onKey = [&](std::string_view key) {
    if (!live) return;
    // While a replay plays, the window's keys do not play: only Esc (to quit) counts.
    const KeyAction action = player ? KeyAction::None : PlayKey(key, engine, *live);
    if (action == KeyAction::Sell && keeper) keeper->Sold();
    // Esc stops the run only when PlayKey made nothing of the key. During a replay the action is
    // None throughout, so there Esc stops it whatever the game is showing.
    if (action == KeyAction::None && key == "Escape") live->RequestStop();
  };
  if (player) hooks.beforeStep = [&](std::uint64_t) { player->BeforeStep(engine); };
  hooks.afterStep = [&](std::uint64_t at) {
    // The keeper comes first, so the step is recorded even when the replay is found to differ at
    // it or has already ended; the return below skips only the comparison and the end message.
    if (keeper) keeper->AfterStep();
    if (!player || engine.GetTime().FrameCount() > player->LastStep()) return;
    if (!player->AfterStep(engine) && live) live->RequestStop();
    if (engine.GetTime().FrameCount() == player->LastStep()) {
      // The host counts its own steps, and at + 1 is how many it has done. If a replay ends at
      // step 1000 and 200 of those were time away played inside BeforeStep, the host gets there
      // after 800: at is 799 and the hold moves from 1000 to 800.
      if (live) live->HoldAfterSteps(at + 1);  // sooner than asked when the session's time away played steps
      engine::Log::Info("replay: at its end; the picture stays until the window is closed");
    }
  };
  hooks.onBackground = [&] {
    if (keeper) keeper->WriteNow();
  };
  AwayPlay away;
  if (!player) {
    // Live play only: onAway begins the idle stretch and playForward carries it on, with
    // Continue's answer handed to the host. A replay has its time away among its inputs, and the
    // player runs it.
    away.onPlayed = [&](std::uint64_t steps) { keeper ? keeper->Away(steps) : void(); };
    hooks.onAway = [&](double seconds) { away.Begin(seconds); };
    hooks.playForward = [&](std::uint64_t) { return away.Continue(engine); };
  }
  std::string error;
  host::SdlHostSettings settings = GameHostSettings();
  settings.livePlay = !player;  // a replay plays its own steps, no time away
  const std::unique_ptr<host::SdlHost> host = host::SdlHost::Create(engine, settings, std::move(hooks), error);
  if (!host) {
    std::fprintf(stderr,
                 "ropefall: cannot open the game window: %s; --headless plays without one, --screenshot FILE "
                 "draws offscreen\n",
                 error.c_str());
    return 1;
  }
  live = host.get();
  // A replay goes before options.seconds, which then has no effect. A live run without that option
  // gets no step limit.
  if (player) {
    host->HoldAfterSteps(player->LastStep());
  } else if (options.seconds) {
    host->StopAfterSteps(StepsIn(*options.seconds, engine.GetTime().FixedStep()));
  }
  // The window's event stream: the one session it plays.
  std::optional<EventRecorder> events;
  if (!options.events.empty()) {
    events.emplace(options.events);
    events->BeginSession(engine, 0.0, 0, plan.start.seed, 0.0);
  }
  host->Run();
  if (events) events->EndSession(engine, 0);
  // The verdict is taken before the outputs are finished, but an output that fails outranks it: a
  // replay that differed and could not write its --record file returns kUsageStatus.
  const int verdict = player ? ReplayVerdict(*player, engine) : 0;
  if (!FinishOutput(keeper, "--record", options.record) ||
      !FinishOutput(events, "--events", options.events))
    return kUsageStatus;
  return verdict;
}

// The picture of a screenshot run that reached its moment (`captured`), written whole.
int WriteShot(const Options& options, const host::SdlHost& host, bool captured) {
  // A run stopped too early gives 1, a picture that could not be written kUsageStatus, so the
  // caller can tell the two apart.
  if (!captured) {
    ReportUnwrittenOutput("--screenshot", options.screenshot, "was not taken: the run was stopped first");
    return 1;
  }
  if (const std::string problem = gfx::WritePng(options.screenshot, host.Screenshot()); !problem.empty()) {
    ReportUnwrittenOutput("--screenshot", options.screenshot, problem);
    return kUsageStatus;
  }
  const gfx::FrameStats& stats = host.LastFrameStats();
  engine::Log::Info("screenshot " + options.screenshot.string() + " after " + std::to_string(host.StepCount()) +
                    " steps: " + std::to_string(stats.drawCalls) + " draw calls");
  return 0;
}

// The moment where a replay stops, drawn on a screen of the size the session had then.
int ReplayScreenshot(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  ReplayPlayer player(*plan.replay, plan.replayLastStep);
  // Looked up in the replay beforehand, because the offscreen window gets its size before any step
  // has played.
  const glm::vec2 screen = ReplayScreenAt(*plan.replay, player.LastStep());
  // Rounded, since the recorded size is in floats: 719.6 becomes 720, where a plain cast would
  // give 719.
  host::SdlHostSettings settings = OffscreenSettings(static_cast<int>(std::lround(screen.x)),
                                                     static_cast<int>(std::lround(screen.y)), engine.GetTime().FixedStep());
  bool captured = false;
  // Assigns and answers at once: frames before the last step are not drawn, and captured keeps the
  // latest answer for WriteShot.
  settings.shouldDraw = [&](std::uint64_t) { return captured = engine.GetTime().FrameCount() >= player.LastStep(); };
  host::SdlHost* live = nullptr;
  host::HostHooks hooks;
  hooks.beforeStep = [&](std::uint64_t) { player.BeforeStep(engine); };
  hooks.afterStep = [&](std::uint64_t at) {
    if (!player.AfterStep(engine) && live) live->RequestStop();
    // Time away moves the game several steps within one host step, so the limit of LastStep() host
    // steps set below can be too high; here it is drawn in to the steps the host has done.
    if (engine.GetTime().FrameCount() >= player.LastStep() && live) live->StopAfterSteps(at + 1);
  };
  std::string error;
  const std::unique_ptr<host::SdlHost> host = host::SdlHost::Create(engine, std::move(settings), std::move(hooks), error);
  if (!host) {
    std::fprintf(stderr, "ropefall: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  live = host.get();
  host->StopAfterSteps(player.LastStep());
  host->Run();
  // A replay that differed returns its verdict and writes no picture, as the state drawn would not
  // be the session's.
  if (const int verdict = ReplayVerdict(player, engine); verdict != 0) return verdict;
  return WriteShot(options, *host, captured);
}

int ScriptedScreenshot(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  const std::uint64_t frames = options.frames.value_or(kDefaultScreenshotFrames);
  const std::unique_ptr<ScreenshotScript> script = ScreenshotScript::Make(options.screenshotState, frames);
  // The state's name is checked before a host is created, so a wrong one ends the run without
  // opening anything.
  if (!script) {
    std::fprintf(stderr, "ropefall: unknown screenshot state '%s'\n", options.screenshotState.c_str());
    return 2;
  }
  host::SdlHostSettings settings =
      OffscreenSettings(script->Size().width, script->Size().height, engine.GetTime().FixedStep());
  bool captured = false;
  host::SdlHost* live = nullptr;
  // The script decides for each frame whether it is the one to keep; the answer also stays in
  // captured, for afterFrame and WriteShot.
  settings.shouldDraw = [&](std::uint64_t frame) { return captured = script->ReadyToCapture(engine, frame); };
  std::optional<SessionKeeper> keeper;
  if (!options.record.empty()) keeper.emplace(engine, plan.start, RecordOnly(options.record));
  host::HostHooks hooks;
  hooks.beforeStep = [&](std::uint64_t step) { script->BeforeTick(engine, step); };
  hooks.afterStep = [&](std::uint64_t) {
    if (keeper) keeper->AfterStep();
  };
  // The stop is asked for only once the frame is over, so the chosen picture is drawn first.
  hooks.afterFrame = [&](std::uint64_t) {
    if (captured && live) live->RequestStop();
  };
  std::string error;
  const std::unique_ptr<host::SdlHost> host = host::SdlHost::Create(engine, std::move(settings), std::move(hooks), error);
  if (!host) {
    std::fprintf(stderr, "ropefall: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  live = host.get();
  host->Run();
  // The recording is finished before the picture is written; if it fails, the run ends with
  // kUsageStatus and no picture.
  if (keeper) {
    if (const std::string problem = keeper->Finish(); !problem.empty()) {
      ReportUnwrittenOutput("--record", options.record, problem);
      return kUsageStatus;
    }
  }
  return WriteShot(options, *host, captured);
}

}  // namespace

int RunWindowed(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  int status = 0;
  if (options.screenshot.empty()) {
    status = Play(options, engine, plan);
  } else {
    status = plan.replay ? ReplayScreenshot(options, engine, plan) : ScriptedScreenshot(options, engine, plan);
  }
  // Reached whatever the status, so preferences are flushed after a failed run too.
  engine.Prefs().Flush();
  return status;
}

bool HasWindowHost() { return true; }

}  // namespace program
