/*
 * Looks up the main camera once, on the first frame, then repositions its object from that camera
 * every frame.
 */
#include "gameplay/start_point_arranger.h"

#include "engine/scene.h"

void StartPointArranger::OnFirstFrame() { _mainCamera = scene().MainCamera(); }

void StartPointArranger::OnFrame() {
  const engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  _currentCameraPosition = camera->transform().Position();
  transform().SetPosition({_currentCameraPosition.x, _currentCameraPosition.y + offset, 0.0f});
}
