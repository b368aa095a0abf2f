/*
 * Sorts a scene's components into per-kind lists for drawing, doing no more work than the changes
 * since the last scan call for. Scan takes one of three routes: hand back the stored contents,
 * refill them from the kept list with Fill, or rebuild that list with Keep and then refill. Keep
 * ignores whether an object is active; Fill applies that test, so switching an object on or off
 * needs no new list.
 */
#include "gfx/scene/scene_contents.h"

#include "engine/scene_object.h"

namespace gfx {

void SceneContents::Clear() {
  cameras.clear();
  meshes.clear();
  meshColliders.clear();
  trails.clear();
  trailMemos.clear();
  effects.clear();
  labels.clear();
  canvases.clear();
}

const engine::Camera* SceneContents::MainCamera() const {
  for (const engine::Camera* camera : cameras)
    if (camera->Enabled() && camera->isMain) return camera;
  return nullptr;
}

SceneScanner::Kind SceneScanner::KindOf(engine::Component& component) {
  if (dynamic_cast<engine::MeshRenderer*>(&component)) return Kind::Mesh;
  if (dynamic_cast<engine::TrailRenderer*>(&component)) return Kind::Trail;
  if (dynamic_cast<engine::TextLabel*>(&component)) return Kind::Label;
  if (dynamic_cast<engine::ParticleEffect*>(&component)) return Kind::Effect;
  if (dynamic_cast<engine::Canvas*>(&component)) return Kind::Canvas;
  if (dynamic_cast<engine::Camera*>(&component)) return Kind::Camera;
  return Kind::Other;
}

void SceneScanner::Keep(const engine::Scene& scene) {
  kept_.clear();
  keptScene_ = &scene;
  keptLoadIndex_ = scene.NextLoadIndex();
  keptFirst_ = nullptr;
  hasFirst_ = false;
  for (engine::Component* component : scene.Components()) {
    if (!component->Alive()) continue;
    if (!hasFirst_) {
      keptFirst_ = component;
      hasFirst_ = true;
    }
    // typeid of the dereferenced pointer gives the dynamic type, so KindOf's chain of casts runs
    // only for the first component of a type.
    const std::type_info* type = &typeid(*component);
    auto known = kinds_.find(type);
    if (known == kinds_.end()) known = kinds_.emplace(type, KindOf(*component)).first;
    if (known->second == Kind::Other) continue;
    Kept& kept = kept_.emplace_back();
    kept.kind = known->second;
    kept.component = component;
    if (kept.kind == Kind::Mesh) {
      kept.collider = component->object().Find<physics::SphereCollider>();
      // A null collider alone could mean the mesh never had one or that it was destroyed since;
      // this flag lets Fill tell the two apart.
      kept.hasCollider = kept.collider.Get() != nullptr;
    }
  }
}

bool SceneScanner::Fill() {
  SceneContents& contents = contents_;
  contents.Clear();
  for (Kept& kept : kept_) {
    engine::Component* component = kept.component.Get();
    // Leaves the contents partly filled; Scan answers false by making the list anew and filling
    // again.
    if (!component) return false;
    if (!component->object().IsOnInTree()) continue;
    // The casts below are to the kind found for this very type.
    switch (kept.kind) {
      case Kind::Camera: contents.cameras.push_back(static_cast<engine::Camera*>(component)); break;
      case Kind::Mesh: {
        const physics::SphereCollider* collider = kept.collider.Get();
        if (kept.hasCollider && !collider) return false;
        contents.meshes.push_back(static_cast<engine::MeshRenderer*>(component));
        // Pushed even when null, so that index i here belongs to meshes[i].
        contents.meshColliders.push_back(collider);
        break;
      }
      case Kind::Trail:
        contents.trails.push_back(static_cast<engine::TrailRenderer*>(component));
        // Points into kept_, which does not change size until the next Keep; a rebuild there
        // starts every trail with an invalid memo.
        contents.trailMemos.push_back(&kept.trail);
        break;
      case Kind::Effect: contents.effects.push_back(static_cast<engine::ParticleEffect*>(component)); break;
      case Kind::Label: contents.labels.push_back(static_cast<engine::TextLabel*>(component)); break;
      case Kind::Canvas: contents.canvases.push_back(static_cast<engine::Canvas*>(component)); break;
      case Kind::Other: break;
    }
  }
  return true;
}

const SceneContents& SceneScanner::Scan(const engine::Scene& scene) {
  // keptScene_ starts null, so the first scan is always stale and the initial filledVersion_ of 0
  // is not relied on.
  const bool stale = &scene != keptScene_ || scene.NextLoadIndex() != keptLoadIndex_ ||
                     (hasFirst_ && !keptFirst_.Get());
  if (!stale && scene.ContentsVersion() == filledVersion_) return contents_;
  if (stale || !Fill()) {
    Keep(scene);
    Fill();  // everything kept is alive now
  }
  filledVersion_ = scene.ContentsVersion();
  return contents_;
}

}  // namespace gfx
