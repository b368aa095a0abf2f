#pragma once
// What the frame is built from, gathered in one pass over the scene's live components on active
// objects (in load order): a pass per kind would walk every component of a full pile of balls
// several times a frame. Each component's kind is found once per dynamic type with dynamic_cast
// (so subclasses count as their base) and remembered by the address of its type's type_info; a
// type with two type_info objects (one per shared library) is just looked up twice.
//
// The scanner keeps the components of the kinds it collects (active or not) between frames, so
// a steady scene costs a walk over those alone, and keeps the contents it last gathered, so a
// frame in which nothing was added, destroyed or switched (the scene's contents version held)
// costs nothing. The list is made again whenever a component has been added to the scene since
// (the scene's next load index moved), another scene is scanned, or one of the kept components
// (or a kept sphere collider, or the scene's first component, which tells a new scene at the
// same address) has been destroyed.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/camera.h"
#include "engine/ref.h"
#include "engine/renderers.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "gfx/scene/body_collectors.h"
#include "physics/scene/sphere_collider.h"

namespace gfx {

struct SceneContents {
  std::vector<const engine::Camera*> cameras;
  std::vector<const engine::MeshRenderer*> meshes;
  // For each of meshes: the first live sphere collider on its object, as Find finds it.
  std::vector<const physics::SphereCollider*> meshColliders;
  std::vector<engine::TrailRenderer*> trails;
  // For each of trails: its memo, kept by the scanner with the trail until the next Scan.
  std::vector<TrailMemo*> trailMemos;
  std::vector<const engine::ParticleEffect*> effects;
  std::vector<const engine::TextLabel*> labels;
  std::vector<const engine::Canvas*> canvases;

  void Clear();
  // The first enabled camera marked isMain.
  const engine::Camera* MainCamera() const;
};

class SceneScanner {
 public:
  // The scene's contents now; the reference holds until the next Scan.
  const SceneContents& Scan(const engine::Scene& scene);

 private:
  enum class Kind { Other, Camera, Mesh, Trail, Effect, Label, Canvas };
  static Kind KindOf(engine::Component& component);

  struct Kept {
    Kind kind = Kind::Other;
    engine::Ref<engine::Component> component;
    engine::Ref<physics::SphereCollider> collider;  // meshes only; may be null
    bool hasCollider = false;
    TrailMemo trail;  // trails only
  };

  void Keep(const engine::Scene& scene);
  // False when a kept component or collider has been destroyed.
  bool Fill();

  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::vector<Kept> kept_;
  const engine::Scene* keptScene_ = nullptr;
  std::uint64_t keptLoadIndex_ = 0;
  engine::Ref<engine::Component> keptFirst_;  // the scene's first live component, any kind
  bool hasFirst_ = false;
  SceneContents contents_;  // storage kept between frames
  std::uint64_t filledVersion_ = 0;  // the scene's contents version at the last Fill
};

}  // namespace gfx
