/*
 * Switches scene objects on and off and adds their components, leaving the lifecycle hooks to the
 * scene.
 */
#include "engine/game_object.h"

#include "engine/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.RefreshActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Owner and list entry are set before the scene hears of it, since hooks may run at once.
  added.owner_ = this;
  components_.push_back(std::move(component));
  scene_.Attach(*this, added);
}

}  // namespace engine
