#pragma once
// What the frame is built from, gathered in one pass over the scene's live components on active
// objects (in load order): a pass per kind would walk every component of a full pile of balls
// several times a frame. Each component's kind is found once per dynamic type with dynamic_cast
// (so subclasses count as their base) and remembered by the address of its type's type_info; a
// type with two type_info objects (one per shared library) is just looked up twice.
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/camera.h"
#include "engine/renderers.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "physics/scene/box_collider.h"

namespace gfx {

struct SceneContents {
  std::vector<const engine::Camera*> cameras;
  std::vector<const physics::BoxCollider*> walls;
  std::vector<const engine::MeshRenderer*> meshes;
  std::vector<engine::TrailRenderer*> trails;
  std::vector<const engine::ParticleEffect*> effects;
  std::vector<const engine::TextLabel*> labels;
  std::vector<const engine::Canvas*> canvases;

  void Clear();
  // The first enabled camera tagged "MainCamera", as the scene names its main camera.
  const engine::Camera* MainCamera() const;
};

class SceneScanner {
 public:
  // Refills contents from the scene; storage is kept between frames.
  void Scan(const engine::Scene& scene, SceneContents& contents);

 private:
  enum class Kind { Other, Camera, Wall, Mesh, Trail, Effect, Label, Canvas };
  static Kind KindOf(engine::Component& component);

  std::unordered_map<const std::type_info*, Kind> kinds_;
};

}  // namespace gfx
