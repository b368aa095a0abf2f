// Builds without the SDL host (ROPEFALL_BUILD_SDL off) have no window: the program runs every
// game headless (main.cpp asks HasWindowHost).
#include "engine/log.h"
#include "program/windowed_run.h"

namespace program {

int RunWindowed(const Options&, engine::Engine&, const RunPlan&) {
  engine::Log::Error("this build has no window host");
  return 1;
}

bool HasWindowHost() { return false; }

}  // namespace program
