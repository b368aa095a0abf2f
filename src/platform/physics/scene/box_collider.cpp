/*
 * Turns the component's size and center into a box in the physics world once, on creation; moving
 * the transform afterwards does not move the box.
 */
#include "physics/scene/box_collider.h"

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "physics/box_def.h"
#include "physics/scene/world_component.h"

namespace physics {

void BoxCollider::OnCreated() {
  world_ = FindWorld(scene());
  if (!world_) return;
  BoxDef def;
  def.rotation = transform().Rotation();
  def.center = transform().TransformPoint(center);
  // A size of 2 at scale 3 gives a half extent of 3.
  def.halfExtents = size * transform().LocalScale() * 0.5f;
  def.owner = static_cast<engine::Component*>(this);
  id_ = world_->World().CreateBox(def);
}

void BoxCollider::OnDestroying() {
  if (world_) world_->World().DestroyBox(id_);
  world_ = nullptr;
}

}  // namespace physics
