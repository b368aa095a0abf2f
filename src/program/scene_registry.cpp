#include "program/scene_registry.h"

#include "engine/engine.h"

namespace program {

void RegisterScenes(engine::Engine& engine) {
  // Until the game's scenes exist the program runs an empty scene.
  engine.RegisterScene(kFirstScene, [](engine::Scene&) {});
}

}  // namespace program
