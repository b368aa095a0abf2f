#pragma once
// Runs the game headless (fixed step, optional bot) and writes the report.
namespace engine {
class Engine;
}

namespace program {

struct Options;

int RunHeadless(const Options& options, engine::Engine& engine);
// Set from a signal handler: ends a headless run at the next frame.
void RequestStop();

}  // namespace program
