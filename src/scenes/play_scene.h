#pragma once
// The play of the game scene: camera, solver and shaft, the play controller with its rope and
// ball spawners, the contact listener, sound and the depth labels.
namespace engine {
class Scene;
}
namespace vesk::game {
class PlayerManager;
}
class BallSpawner;
class RopeSpawner;
class SoundManager;

namespace scenes {

struct Tuning;
const Tuning& DefaultTuning();

struct PlayScene {
  vesk::game::PlayerManager* playerManager = nullptr;
  BallSpawner* ballSpawner = nullptr;
  RopeSpawner* ropeSpawner = nullptr;
  SoundManager* soundManager = nullptr;
};

PlayScene BuildPlay(engine::Scene& scene, const Tuning& tuning = DefaultTuning());

}  // namespace scenes
