/*
 * Registers the start-up and game scenes' builders with the engine; the game scene's builder
 * captures its own copy of the scene values, so the caller's need not outlive the call.
 */
#include "program/scene_registry.h"

#include "engine/engine.h"
#include "scenes/game_scene.h"
#include "scenes/scene_index.h"
#include "scenes/startup_scene.h"
#include "scenes/tuning.h"

namespace program {

void RegisterScenes(engine::Engine& engine, const scenes::Tuning& tuning) {
  engine.RegisterScene(scenes::kStartupSceneIndex, scenes::BuildStartupScene);
  engine.RegisterScene(scenes::kGameSceneIndex,
                       [tuning](engine::Scene& scene) { scenes::BuildGameSceneWith(scene, tuning); });
}

}  // namespace program
