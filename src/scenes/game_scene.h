#pragma once
// The game scene, built in code: the start-up component and the game's managers so far.
namespace engine {
class Scene;
}

namespace scenes {

void BuildGameScene(engine::Scene& scene);

}  // namespace scenes
