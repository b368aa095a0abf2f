/*
 * Builds the scene as two objects with one component each; analytics starts only when Ga_Init
 * reaches its first frame, not during the build.
 */
#include "scenes/startup_scene.h"

#include "engine/scene.h"
#include "scenes/scene_index.h"
#include "services/ga_init.h"
#include "services/vesk_att_auth_manager.h"

namespace scenes {

static_assert(VESK_ATTAuth_Manager::kNextSceneIndex == kGameSceneIndex, "the start-up scene hands over to the game");

void BuildStartupScene(engine::Scene& scene) {
  scene.CreateObject("VESK_ATTAuth_Manager").Add<VESK_ATTAuth_Manager>();
  scene.CreateObject("GA_Init").Add<Ga_Init>();
}

}  // namespace scenes
