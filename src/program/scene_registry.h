#pragma once
// The game's scenes by index, and the one the program starts in.
namespace engine {
class Engine;
}

namespace program {

inline constexpr int kFirstScene = 0;  // the start-up scene, which loads the game scene

void RegisterScenes(engine::Engine& engine);

}  // namespace program
