#pragma once
// Scene indices as the engine registers them.
namespace scenes {

// Scene 0 is the start-up scene; scene 1 the game.
inline constexpr int kGameSceneIndex = 1;

}  // namespace scenes
