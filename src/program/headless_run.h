#pragma once
// Runs the game headless (fixed step, optional bot) and writes the report.
namespace engine {
class Engine;
}

namespace program {

struct Options;

int RunHeadless(const Options& options, engine::Engine& engine);

}  // namespace program
