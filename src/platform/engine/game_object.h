#pragma once
// A scene object: a name, a tag, an activation flag, a transform and components. The scene owns
// it; everything else holds Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake/OnEnable of components that become active; deactivating runs OnDisable.
  void SetActive(bool active);

  bool SurvivesSceneChange() const { return survivesSceneChange_; }

  // Adds a component; on an active object outside a build its Awake and OnEnable run at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }

  // The first live component of type T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (c->Alive())
        if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (c->Alive())
        if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }

  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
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
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesSceneChange_ = false;
  bool destroying_ = false;
  bool awaitingCreationHooks_ = false;  // made inside a build that has not closed yet
};

}  // namespace engine
