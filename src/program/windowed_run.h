#pragma once
// Runs the game in its window (the SDL host) until the player quits, keeping the session among
// the recent ones in the data folder; or a replay in the window, which holds its last picture
// until the window closes; or, with --screenshot, offscreen one step a frame until the picture is
// due (a scripted moment, or where a replay stops) and writes it as a PNG.
namespace engine {
class Engine;
}

namespace program {

struct Options;
struct RunPlan;

int RunWindowed(const Options& options, engine::Engine& engine, const RunPlan& plan);
// Whether this build has the window host; a build without it plays every run headless.
bool HasWindowHost();

}  // namespace program
