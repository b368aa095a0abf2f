/*
 * Computes world placement on demand by walking up the parents, and turns world-space writes into
 * local values under the current parent. No world value is cached, so moving a parent needs no
 * update of its children. Reparenting changes the parent pointer and the parent's child list
 * together, then notifies the scene.
 */
#include "engine/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/scene.h"

namespace engine {

glm::quat EulerDegrees(glm::vec3 degrees) {
  // z first, then x, then y: a turn about z stays a pure z turn.
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::quat AngleAxisDegrees(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::mat4 Transform::LocalToWorld() const {
  // Read right to left: a point is scaled, then rotated, then moved, and only then taken through
  // the parent's matrix.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

glm::quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
  rotation = glm::normalize(rotation);
  // Takes the parent's turn off the left: under a parent turned 90 degrees about y, a world turn
  // of 120 about y is stored as 30.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  // The inverse exists only while no scale component from here up to the root is zero.
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A parent from this transform's own subtree is refused, since the loop it made would keep the
  // walks up the parents from ever ending.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Read before the link changes, because both go through the current parent. Scale is not carried
  // over: the local scale stays and takes effect under the new parent.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  owner_.scene().RefreshActivation(owner_);
  owner_.scene().ParentChanged(owner_);
}

}  // namespace engine
