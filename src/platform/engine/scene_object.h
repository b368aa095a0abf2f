#pragma once
// A scene object: a name, a tag, an activation flag, a transform and components. The scene owns
// it; everything else holds Ref<SceneObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  bool IsSwitchedOn() const { return switchedOn_; }
  bool IsOnInTree() const { return onInTree_; }
  // Switching on runs OnCreated/OnActivated of the components that start running; switching off
  // runs OnDeactivated.
  void SetSwitchedOn(bool on);

  bool SurvivesSceneChange() const { return survivesSceneChange_; }

  // Adds a component; on an object that is on in its tree, outside a build, its OnCreated and
  // OnActivated run at once.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first live component of type T, or nullptr.
  template <class T>
  T* Find() const {
    for (const auto& c : components_)
      if (c->Alive())
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (c->Alive())
        if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }

  // Depth first, this object first; switched-off objects only when asked.
  template <class T>
  T* FindInTree(bool includeInactive = false) {
    if (!includeInactive && !onInTree_) return nullptr;
    if (T* own = Find<T>()) return own;
    for (Transform* child : transform_.Children())
      if (T* found = child->object().FindInTree<T>(includeInactive)) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool switchedOn_ = true;
  bool onInTree_ = true;
  bool survivesSceneChange_ = false;
  bool destroying_ = false;
  bool awaitingCreationHooks_ = false;  // made inside a build that has not closed yet
};

}  // namespace engine
