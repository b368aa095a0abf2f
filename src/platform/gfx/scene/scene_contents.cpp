#include "gfx/scene/scene_contents.h"

#include "engine/game_object.h"

namespace gfx {

void SceneContents::Clear() {
  cameras.clear();
  walls.clear();
  meshes.clear();
  trails.clear();
  effects.clear();
  labels.clear();
  canvases.clear();
}

const engine::Camera* SceneContents::MainCamera() const {
  for (const engine::Camera* camera : cameras)
    if (camera->Enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

SceneScanner::Kind SceneScanner::KindOf(engine::Component& component) {
  if (dynamic_cast<engine::MeshRenderer*>(&component)) return Kind::Mesh;
  if (dynamic_cast<engine::TrailRenderer*>(&component)) return Kind::Trail;
  if (dynamic_cast<engine::TextLabel*>(&component)) return Kind::Label;
  if (dynamic_cast<engine::ParticleEffect*>(&component)) return Kind::Effect;
  if (dynamic_cast<engine::Canvas*>(&component)) return Kind::Canvas;
  if (dynamic_cast<engine::Camera*>(&component)) return Kind::Camera;
  if (dynamic_cast<physics::BoxCollider*>(&component)) return Kind::Wall;
  return Kind::Other;
}

void SceneScanner::Scan(const engine::Scene& scene, SceneContents& contents) {
  contents.Clear();
  for (engine::Component* component : scene.FindObjectsOfType<engine::Component>()) {
    const std::type_info* type = &typeid(*component);
    auto known = kinds_.find(type);
    if (known == kinds_.end()) known = kinds_.emplace(type, KindOf(*component)).first;
    // The casts below are to the kind just found for this very type.
    switch (known->second) {
      case Kind::Camera: contents.cameras.push_back(static_cast<engine::Camera*>(component)); break;
      case Kind::Wall: contents.walls.push_back(static_cast<physics::BoxCollider*>(component)); break;
      case Kind::Mesh: contents.meshes.push_back(static_cast<engine::MeshRenderer*>(component)); break;
      case Kind::Trail: contents.trails.push_back(static_cast<engine::TrailRenderer*>(component)); break;
      case Kind::Effect: contents.effects.push_back(static_cast<engine::ParticleEffect*>(component)); break;
      case Kind::Label: contents.labels.push_back(static_cast<engine::TextLabel*>(component)); break;
      case Kind::Canvas: contents.canvases.push_back(static_cast<engine::Canvas*>(component)); break;
      case Kind::Other: break;
    }
  }
}

}  // namespace gfx
