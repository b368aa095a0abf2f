/*
 * Stores an object's own switch and its components, and leaves the activation work that follows
 * from either to the scene.
 */
#include "engine/scene_object.h"

#include "engine/scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetSwitchedOn(bool on) {
  if (switchedOn_ == on) return;
  switchedOn_ = on;
  scene_.RefreshActivation(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Owner and list entry come first because creation hooks may run inside the scene's Attach.
  added.owner_ = this;
  components_.push_back(std::move(component));
  scene_.Attach(*this, added);
}

}  // namespace engine
