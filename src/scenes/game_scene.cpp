/*
 * Puts each manager on a scene object of its own and links them by plain pointers to components of
 * the same scene. The play is built before the shop, because BuildShopUi is given the finished
 * play. PlayKeeper is wired last, since it points at parts of both.
 */
#include "scenes/game_scene.h"

#include "engine/scene.h"
#include "game/app_initializer.h"
#include "game/app_manager.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/play_keeper.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "ui/ui_settings.h"
#include "game/ui_manager.h"
#include "scenes/play_scene.h"
#include "scenes/shop_ui.h"
#include "scenes/tuning.h"

namespace scenes {

namespace {

template <class T>
T& AddOnOwnObject(engine::Scene& scene, const char* name) {
  // Returns the component rather than its object, so the caller can take its address for the
  // wiring.
  return scene.CreateObject(name).Add<T>();
}

}  // namespace

void BuildGameScene(engine::Scene& scene) { BuildGameSceneWith(scene, DefaultTuning()); }

void BuildGameSceneWith(engine::Scene& scene, const Tuning& tuning) {
  auto& appInitializer = AddOnOwnObject<vesk::game::AppInitializer>(scene, "AppInitializer");
  appInitializer.appManager = &AddOnOwnObject<vesk::game::AppManager>(scene, "AppManager");
  appInitializer.gameManager = &AddOnOwnObject<vesk::game::GameManager>(scene, "GameManager");
  appInitializer.uiManager = &AddOnOwnObject<vesk::game::UIManager>(scene, "UIManager");
  AddOnOwnObject<vesk::game::LevelManager>(scene, "LevelManager");
  const PlayScene play = BuildPlay(scene, tuning);
  const ShopUi shop = BuildShopUi(scene, play, tuning);
  auto& keeper = AddOnOwnObject<vesk::game::PlayKeeper>(scene, "PlayKeeper");
  keeper.playerManager = play.playerManager;
  keeper.ballSpawner = play.ballSpawner;
  keeper.shop = shop.uiSettings;
}

}  // namespace scenes
