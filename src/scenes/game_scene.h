#pragma once
// The game scene, built in code: the start-up component, the game's managers, the play and the
// shop, with the scene values of the given tuning.
namespace engine {
class Scene;
}

namespace scenes {

struct Tuning;

// With the default scene values.
void BuildGameScene(engine::Scene& scene);
void BuildGameSceneWith(engine::Scene& scene, const Tuning& tuning);

}  // namespace scenes
