#pragma once
// Runs the game headless (a fixed step, optional bot, optional replay, optional screen to stand
// in for) and writes the report and the recording.
namespace engine {
class Engine;
}

namespace program {

struct Options;
struct RunPlan;

int RunHeadless(const Options& options, engine::Engine& engine, const RunPlan& plan);

}  // namespace program
