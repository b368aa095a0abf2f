#include "physics/scene/box_collider.h"

#include "engine/scene_object.h"
#include "engine/scene.h"
#include "physics/box_def.h"
#include "rope/scene/solver_component.h"

namespace physics {

void BoxCollider::OnCreated() {
  solver_ = rope::FindSolver(scene());
  if (!solver_) return;
  BoxDef def;
  def.rotation = transform().Rotation();
  def.center = transform().TransformPoint(center);
  def.halfExtents = size * transform().LocalScale() * 0.5f;
  def.owner = static_cast<engine::Component*>(this);
  id_ = solver_->World().CreateBox(def);
}

void BoxCollider::OnDestroying() {
  if (solver_) solver_->World().DestroyBox(id_);
  solver_ = nullptr;
}

}  // namespace physics
