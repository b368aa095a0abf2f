#pragma once
// The game's scenes by index, and the one the program starts in.
namespace engine {
class Engine;
}
namespace scenes {
struct Tuning;
const Tuning& DefaultTuning();
}

namespace program {

inline constexpr int kFirstScene = 0;  // the start-up scene, which loads the game scene

// The game scene is built with the given scene values (kept by the engine's scene builder).
void RegisterScenes(engine::Engine& engine, const scenes::Tuning& tuning = scenes::DefaultTuning());

}  // namespace program
