#pragma once
// Runs the game in its window (the SDL host) until the player quits, or, with --screenshot,
// offscreen with a fixed step until the picture is due and writes it as a PNG.
namespace engine {
class Engine;
}

namespace program {

struct Options;

int RunWindowed(const Options& options, engine::Engine& engine);

}  // namespace program
