#pragma once
// One start of the game as the program makes it: the engine with its settings, what must be in
// place before the scenes load (a replay's save, the SDK stand-ins' settings: `prepare`), the
// scenes registered with the run's scene values and the start-up scene loaded, as a launch of the
// app has them. A program that ends one start and makes another in the same process (a player's
// next session) first forgets what the previous start left in the process: the SDK stand-ins'
// tasks not yet due, an ad still on the screen. (The advertising service's instance goes with the
// old scene: a scene torn down with its engine runs no hooks, so nothing marks it as quitting.)
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "framework/core/singleton_scene.h"

namespace scenes {
struct Tuning;
}

namespace program {

class GameStart {
 public:
  GameStart(const engine::EngineSettings& settings, const scenes::Tuning& tuning,
            const std::function<void(engine::Engine&)>& prepare);
  ~GameStart();
  GameStart(const GameStart&) = delete;
  GameStart& operator=(const GameStart&) = delete;

  engine::Engine& Engine() { return *engine_; }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::optional<vesk::framework::core::SingletonScene::Scope> singletonScene_;
};

// Drops what an ended start left in the process, so the next one starts as in a new process.
void ForgetPreviousStart();

}  // namespace program
