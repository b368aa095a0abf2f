#pragma once
// The start-up scene, built in code: it starts the analytics and social SDKs and hands over to
// the game scene in its first frame.
namespace engine {
class Scene;
}

namespace scenes {

// Scene 0; it loads the game scene (scenes::kGameSceneIndex).
inline constexpr int kStartupSceneIndex = 0;

void BuildStartupScene(engine::Scene& scene);

}  // namespace scenes
