#pragma once
// The scene: owns every scene object, runs the component hooks in the engine's frame order,
// makes objects from templates and destroys them (now, at the end of the frame, or after a delay
// in scaled seconds).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/ref.h"

namespace engine {

class Camera;
class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // Makes an empty object at the root (or under parent, keeping its local placement at zero).
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

  // Builds the template, places the root at position and rotation (world space), optionally
  // under parent, then runs the creation hooks of the whole new tree.
  GameObject& Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position = glm::vec3(0.0f),
                          glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
  template <class T>
  T& Instantiate(const Template<T>& objectTemplate, glm::vec3 position = glm::vec3(0.0f),
                 glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) {
    GameObject& root = Instantiate(static_cast<const ObjectTemplate&>(objectTemplate), position, rotation, parent);
    T* component = root.GetComponent<T>();
    if (!component) throw std::logic_error("template root '" + root.Name() + "' lacks the expected component");
    return *component;
  }

  // While a build is open, new objects get no hooks; closing the outermost build runs the creation
  // hooks of everything made in it, in creation order. Scene loading and Instantiate use it.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  void Destroy(GameObject& object);                // at the end of this frame
  void Destroy(GameObject& object, float delay);   // after delay seconds of scaled time
  void Destroy(Component& component);              // at the end of this frame
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // Survives the next scene loads (applies to the object's root).
  void MarkSurvivesSceneChange(GameObject& object);

  // Components on active objects, in load order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (Component* c : components_)
      if (c->Alive() && c->gameObject().ActiveInHierarchy())
        if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
    return found;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_)
      if (c->Alive() && c->gameObject().ActiveInHierarchy())
        if (auto* typed = dynamic_cast<T*>(c)) return typed;
    return nullptr;
  }
  // Read-only views for caches of the scene's contents: every component in load order, active
  // or not (destroyed ones stay until the end of the frame; see Alive), and the load index the
  // next added component will get, which grows with every component added.
  const std::vector<Component*>& Components() const { return components_; }
  std::uint64_t NextLoadIndex() const { return nextLoadIndex_; }
  GameObject* Find(std::string_view name) const;  // active objects only
  std::vector<GameObject*> Objects() const;        // live objects in creation order
  std::size_t ObjectCount() const;

  // The first enabled camera on an active object tagged "MainCamera".
  Camera* MainCamera() const;

  // Frame steps, called by the engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestructions();  // due delayed ones, then the end-of-frame ones, then frees memory
  void UnloadAllButSurvivors();

  // Internal, used by objects and components.
  void RefreshActivation(GameObject& object);
  void Attach(GameObject& object, Component& component);
  void ComponentEnabledChanged(Component& component);
  void ParentChanged(GameObject& object);

 private:
  struct Delayed {
    Ref<GameObject> object;
    double due;
  };

  void Activate(Component& component);
  void Deactivate(Component& component);
  void QueueStart(Component& component);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void InsertOrdered(std::vector<Component*>& list, Component& component);
  void Compact();
  template <class Hook>
  void Invoke(Component& component, const char* hookName, Hook&& hook);
  template <class Hook, class Wants>
  void RunPerFrameHooks(std::vector<Component*>& list, const char* hookName, Hook hook, Wants wants);

  Engine& engine_;
  int buildDepth_ = 0;
  std::uint64_t nextLoadIndex_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> built_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Ref<GameObject>> endOfFrameObjects_;
  std::vector<Ref<Component>> endOfFrameComponents_;
  std::vector<Delayed> delayed_;
  bool needsCompaction_ = false;
};

}  // namespace engine
