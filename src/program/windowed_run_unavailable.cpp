// Builds without the SDL host (ROPEFALL_BUILD_SDL off) have no window: the game runs headless.
#include "engine/log.h"
#include "program/headless_run.h"
#include "program/windowed_run.h"

namespace program {

int RunWindowed(const Options& options, engine::Engine& engine, const RunPlan& plan) {
  engine::Log::Info("this build has no window host; running headless");
  return RunHeadless(options, engine, plan);
}

}  // namespace program
