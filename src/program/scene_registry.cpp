/*
 * Registers the builders of the start-up and game scenes with the engine, each under its own index
 * constant.
 */
#include "program/scene_registry.h"

#include "engine/engine.h"
#include "scenes/game_scene.h"
#include "scenes/scene_index.h"
#include "scenes/startup_scene.h"

namespace program {

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(scenes::kStartupSceneIndex, scenes::BuildStartupScene);
  engine.RegisterScene(scenes::kGameSceneIndex, scenes::BuildGameScene);
}

}  // namespace program
