/*
 * Runs an engine, with the game scene loaded unless a test asks for an empty one, inside an
 * offscreen SDL host that advances on a made-up clock. Setup builds the engine first and the host
 * on top of it, and a test's settings can step in before the scene loads and again before the host
 * is created. Tests then drive everything by running frames, which stay undrawn by default, and by
 * queueing SDL events for the host's window. Teardown takes host and engine down in the opposite
 * order.
 */
#include "host_fixture.h"

#include <SDL.h>

#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "program/scene_registry.h"
#include "scenes/game_engine_settings.h"
#include "scenes/scene_index.h"
#include "sdk/ads/ad_network.h"
#include "services/sdk_setup.h"
#include "ui/ui_settings.h"

namespace host_testing {

void KeepGlDriverLoaded() {
  // The static's initialiser runs once per process. SDL counts references to its video subsystem,
  // and this one is never given back, so a host closing does not unload the driver.
  static const bool loaded = [] {
    host::PreferOffscreenVideo();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)loaded;  // when it fails, making the host fails too and says why
}

void GameHostTest::SetUp() {
  KeepGlDriverLoaded();
  const GameSettings settings = Settings();
  engine::EngineSettings engineSettings = scenes::GameEngineSettings(data.Path(), false);
  engineSettings.fixedStep = kStep;
  engine = std::make_unique<engine::Engine>(engineSettings);
  singletons = std::make_unique<vesk::framework::core::SingletonScene::Scope>(engine->GetScene());
  ConfigureSdks({}, data.Path(), false);
  program::RegisterScenes(*engine);
  if (settings.beforeLoad) settings.beforeLoad(*engine);
  if (settings.loadGame) engine->LoadSceneNow(scenes::kGameSceneIndex);

  host::SdlHostSettings hostSettings;
  hostSettings.offscreen = true;
  hostSettings.window.width = settings.window.width;
  hostSettings.window.height = settings.window.height;
  hostSettings.window.visible = false;
  hostSettings.window.vsync = false;
  // Each frame reports exactly the engine's fixed step, so tests can count game time in frames:
  // 120 frames are two seconds, however long they take to run.
  hostSettings.frameSeconds = [] { return static_cast<double>(kStep); };
  hostSettings.drawLatest = true;
  hostSettings.audio = settings.audio;
  hostSettings.haptics = false;
  hostSettings.shouldDraw = [this](std::uint64_t) { return drawNext_; };
  // Runs after the defaults so that a test can replace any of them, shouldDraw included;
  // DrawFrame's flag then has no effect.
  if (settings.adjustHost) settings.adjustHost(hostSettings);
  std::string error;
  host = host::SdlHost::Create(*engine, std::move(hostSettings), settings.hooks, error);
  // The skip returns from this function only, so a derived SetUp has to check IsSkipped() before
  // it touches the host.
  if (!host) GTEST_SKIP() << "no offscreen GL ES 3 host (" << error << ")";
  // Events left from an earlier test's window are not this one's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void GameHostTest::TearDown() {
  // The ad network is one per process: leave no house ad up for the next test.
  sdk::ads::AdNetwork::CloseShowingAd();
  sdk::ads::AdNetwork::RaiseDueEvents();
  host.reset();
  engine.reset();
  singletons.reset();
}

void GameHostTest::Frames(int count) {
  for (int i = 0; i < count; ++i) host->RunFrame();
}

bool GameHostTest::FramesUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    host->RunFrame();
  }
  // One last check after the final frame: with maxFrames 0 no frame runs and the condition is
  // still asked once.
  return condition();
}

gfx::ImageRgba GameHostTest::DrawFrame() {
  drawNext_ = true;
  host->RunFrame();
  drawNext_ = false;
  return host->Screenshot();
}

vesk::game::PlayerManager& GameHostTest::Play() { return *scene().FindFirst<vesk::game::PlayerManager>(); }

BallSpawner& GameHostTest::Balls() { return *scene().FindFirst<BallSpawner>(); }

UiSettings& GameHostTest::Shop() { return *scene().FindFirst<UiSettings>(); }

SDL_Event GameHostTest::MouseDown(int x, int y, std::uint8_t button, std::uint32_t which) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = button;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

void GameHostTest::ClickAtPress(glm::vec2 press) {
  const glm::vec2 window = host::WindowPointFromPress(press, host->WindowSize(), host->Drawable());
  Push(MouseDown(static_cast<int>(window.x), static_cast<int>(window.y)));
}

// SDL_PushEvent answers 1 when queued, 0 when filtered out and a negative number on error.
void GameHostTest::Push(SDL_Event event) {
  SDL_Window* window = host->Context().Window();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: event.button.windowID = SDL_GetWindowID(window); break;
    case SDL_WINDOWEVENT: event.window.windowID = SDL_GetWindowID(window); break;
    case SDL_KEYDOWN: event.key.windowID = SDL_GetWindowID(window); break;
    default: break;
  }
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace host_testing
