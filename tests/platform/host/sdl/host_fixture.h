#pragma once
// The real game (the program's scenes, the game scene) in an offscreen SDL host with a fixed
// step, for tests that draw, click and listen; or an empty scene for the host's own behaviour. Without an offscreen GL ES 3 context the test
// skips and says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/core/singleton_scene.h"
#include "host/sdl/sdl_host.h"
#include "support/temp_folder.h"

union SDL_Event;

namespace vesk::game {
class PlayerManager;
}
class BallSpawner;
class UiSettings;

namespace host_testing {

inline constexpr float kStep = 1.0f / 60.0f;

// Keeps SDL's video and its GL driver loaded until the process ends: unloading Mesa before the
// leak checker runs would report the driver's own start-up allocations as leaks.
void KeepGlDriverLoaded();

struct GameSettings {
  bool audio = false;     // SDL's audio device (the driver the environment names)
  bool loadGame = true;   // false: an empty scene, for the host's own behaviour
  host::PixelSize window{540, 960};
  std::function<void(engine::Engine&)> beforeLoad;  // e.g. stored preferences
  std::function<void(host::SdlHostSettings&)> adjustHost;
  host::HostHooks hooks;
};

class GameHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual GameSettings Settings() { return {}; }

  // Frames without drawing (the scene is still collected each frame).
  void Frames(int count);
  bool FramesUntil(const std::function<bool()>& condition, int maxFrames);
  // One frame drawn; its picture.
  gfx::ImageRgba DrawFrame();

  engine::Scene& scene() { return engine->GetScene(); }
  vesk::game::PlayerManager& Play();
  BallSpawner& Balls();
  UiSettings& Shop();
  // Puts an SDL event on the queue as if the window had it.
  void Push(SDL_Event event);
  // A mouse button going down at a window point (window units, y down); `which` is the mouse.
  static SDL_Event MouseDown(int x, int y, std::uint8_t button = 1, std::uint32_t which = 0);
  // A left click pushed where a press at this engine screen point (pixels, origin bottom-left)
  // comes from.
  void ClickAtPress(glm::vec2 press);

  test_support::TempFolder data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<vesk::framework::core::SingletonScene::Scope> singletons;
  std::unique_ptr<host::SdlHost> host;
  engine::LogCapture log;

 private:
  bool drawNext_ = false;
};

}  // namespace host_testing
