/*
 * Assigns the canvas its world camera once, at the start; an object without a canvas is left
 * alone.
 */
#include "gameplay/rope_info_text.h"

#include "engine/scene_object.h"
#include "engine/scene.h"
#include "engine/camera.h"
#include "engine/ui.h"

void RopeInfoText::OnFirstFrame() {
  if (engine::Canvas* canvas = object().Find<engine::Canvas>()) canvas->worldCamera = scene().MainCamera();
}
