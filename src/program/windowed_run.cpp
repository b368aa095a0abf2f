/*
 * Runs the engine inside an SDL host, either as a live window or as an offscreen run that ends in
 * a PNG. Both ways fill in hooks, create the host, and block in Run until something requests a
 * stop. The hooks need the host that is created after them, so they reach it through a pointer set
 * once Create has succeeded.
 */
#include "program/windowed_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "gfx/png_writer.h"
#include "host/sdl/sdl_host.h"
#include "program/game_controls.h"
#include "program/program_options.h"
#include "program/screenshot_script.h"

namespace program {
namespace {

host::SdlHostSettings GameHostSettings() {
  host::SdlHostSettings settings;
  settings.frame.uiPoses = GameUiPoses();
  return settings;
}

// The game's keys, and Esc quits.
void OnKey(std::string_view key, engine::Engine& engine, host::SdlHost& host) {
  // The game's own keys come first: Escape stops the host only if PlayKey did not handle it.
  if (!PlayKey(key, engine, host) && key == "Escape") host.RequestStop();
}

int Play(const Options& options, engine::Engine& engine) {
  // Captured by reference and null until the host exists, so a hook called during Create does
  // nothing.
  host::SdlHost* live = nullptr;
  host::HostHooks hooks;
  hooks.onKey = [&](std::string_view key) {
    if (live) OnKey(key, engine, *live);
  };
  hooks.afterFrame = [&](std::uint64_t) {
    // Measured in game seconds, so the run ends after the first frame that reaches the limit.
    if (live && options.seconds && engine.GetTime().GameSeconds() >= *options.seconds) live->RequestStop();
  };
  std::string error;
  const std::unique_ptr<host::SdlHost> host =
      host::SdlHost::Create(engine, GameHostSettings(), std::move(hooks), error);
  if (!host) {
    std::fprintf(stderr,
                 "ropefall: cannot open the game window: %s\n"
                 "  (no display here? --headless plays without one; --screenshot FILE draws offscreen)\n",
                 error.c_str());
    return 1;
  }
  live = host.get();
  host->Run();
  return 0;
}

int Screenshot(const Options& options, engine::Engine& engine) {
  const std::uint64_t frames = options.frames.value_or(kDefaultScreenshotFrames);
  const std::unique_ptr<ScreenshotScript> script = ScreenshotScript::Make(options.screenshotState, frames);
  if (!script) {
    std::fprintf(stderr, "ropefall: unknown screenshot state '%s'\n", options.screenshotState.c_str());
    return 2;
  }
  host::SdlHostSettings settings = GameHostSettings();
  settings.offscreen = true;
  settings.window.width = script->Size().width;
  settings.window.height = script->Size().height;
  settings.window.visible = false;
  settings.window.vsync = false;
  settings.fixedStep = options.fixedStep;
  settings.audio = false;
  settings.haptics = false;
  bool captured = false;
  host::SdlHost* live = nullptr;
  // ReadyToCapture also moves the script on a stage, so it is asked here alone, and the answer is
  // kept in captured for afterFrame to stop on.
  settings.shouldDraw = [&](std::uint64_t frame) { return captured = script->ReadyToCapture(engine, frame); };
  host::HostHooks hooks;
  hooks.beforeTick = [&](std::uint64_t frame) { script->BeforeTick(engine, frame); };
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
  // A run that stopped before the picture was due leaves captured false and writes no file.
  if (!captured || !gfx::WritePng(options.screenshot, host->Screenshot())) return 1;
  const gfx::FrameStats& stats = host->LastFrameStats();
  engine::Log::Info("screenshot " + options.screenshot.string() + " after " + std::to_string(host->FrameCount()) +
                    " frames: " + std::to_string(stats.drawCalls) + " draw calls");
  return 0;
}

}  // namespace

int RunWindowed(const Options& options, engine::Engine& engine) {
  const int status = options.screenshot.empty() ? Play(options, engine) : Screenshot(options, engine);
  // Flushed whatever the status, so preferences changed during a run that failed late are not
  // skipped.
  engine.Prefs().Flush();
  return status;
}

}  // namespace program
