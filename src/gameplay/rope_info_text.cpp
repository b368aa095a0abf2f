#include "gameplay/rope_info_text.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/camera.h"
#include "engine/ui.h"

void RopeInfoText::Start() {
  if (engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->worldCamera = scene().MainCamera();
}
