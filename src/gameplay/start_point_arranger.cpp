#include "gameplay/start_point_arranger.h"

#include "engine/scene.h"

void StartPointArranger::Start() { _mainCamera = scene().MainCamera(); }

void StartPointArranger::Update() {
  const engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  _currentCameraPosition = camera->transform().Position();
  transform().SetPosition({_currentCameraPosition.x, _currentCameraPosition.y + offset, 0.0f});
}
