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

#include "engine/scene_object.h"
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
  SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);

  // Builds the template, places the root at position and rotation (world space), optionally
  // under parent, then runs the creation hooks of the whole new tree.
  SceneObject& CreateFrom(const ObjectTemplate& objectTemplate, glm::vec3 position = glm::vec3(0.0f),
                          glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
  template <class T>
  T& CreateFrom(const Template<T>& objectTemplate, glm::vec3 position = glm::vec3(0.0f),
                 glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) {
    SceneObject& root = CreateFrom(static_cast<const ObjectTemplate&>(objectTemplate), position, rotation, parent);
    T* component = root.Find<T>();
    if (!component) throw std::logic_error("template root '" + root.Name() + "' lacks the expected component");
    return *component;
  }

  // While a build is open, new objects get no hooks; closing the outermost build runs the creation
  // hooks of everything made in it, in creation order. Scene loading and CreateFrom use it.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  void DestroyAtFrameEnd(SceneObject& object);                // at the end of this frame
  void DestroyAfter(SceneObject& object, float delay);   // after delay seconds of scaled time
  void DestroyAtFrameEnd(Component& component);              // at the end of this frame
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);

  // Survives the next scene loads (applies to the object's root).
  void MarkSurvivesSceneChange(SceneObject& object);

  // Components on objects switched on in their tree, in load order. Each type's components are
  // kept in an index that looks only at the components added since its last use, so a lookup
  // every frame costs the few components of that type, not a cast of every component.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> found;
    for (const TypedComponent& kept : IndexOf<T>().components)
      if (kept.component->Alive() && kept.component->object().IsOnInTree()) found.push_back(static_cast<T*>(kept.typed));
    return found;
  }
  template <class T>
  T* FindFirst() const {
    for (const TypedComponent& kept : IndexOf<T>().components)
      if (kept.component->Alive() && kept.component->object().IsOnInTree()) return static_cast<T*>(kept.typed);
    return nullptr;
  }
  // Read-only views for caches of the scene's contents: every component in load order, running
  // or not (destroyed ones stay until the end of the frame; see Alive), and the load index the
  // next added component will get, which grows with every component added.
  const std::vector<Component*>& Components() const { return components_; }
  std::uint64_t NextLoadIndex() const { return nextLoadIndex_; }
  // Grows whenever a component is added or destroyed or an object is switched on or off in its
  // tree: a list of running components made at one version holds while the version does.
  std::uint64_t ContentsVersion() const { return contentsVersion_; }
  SceneObject* FindByName(std::string_view name) const;  // objects on in their tree only
  std::vector<SceneObject*> Objects() const;        // live objects in creation order
  std::size_t ObjectCount() const;

  // The first running camera marked isMain.
  Camera* MainCamera() const;

  // Frame steps, called by the engine.
  void RunFirstFrames();
  void RunFrameHooks();
  void RunLateFrameHooks();
  void RunDestructions();  // due delayed ones, then the end-of-frame ones, then frees memory
  void UnloadAllButSurvivors();

  // Internal, used by objects and components.
  void RefreshActivation(SceneObject& object);
  void Attach(SceneObject& object, Component& component);
  void ComponentEnabledChanged(Component& component);
  void ParentChanged(SceneObject& object);

 private:
  struct Delayed {
    Ref<SceneObject> object;
    double due;
  };
  // A component of one type, with the pointer its cast to that type gave.
  struct TypedComponent {
    Component* component;
    void* typed;
  };
  // Every component of one type attached below load index `scannedBelow`, in load order, destroyed
  // ones included until the scene compacts (which drops them before freeing them).
  struct TypeIndex {
    std::uint64_t scannedBelow = 0;
    std::vector<TypedComponent> components;
  };
  static std::size_t NewTypeSlot();
  template <class T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NewTypeSlot();
    return slot;
  }
  template <class T>
  const TypeIndex& IndexOf() const {
    const std::size_t slot = TypeSlot<T>();
    if (slot >= typeIndices_.size()) typeIndices_.resize(slot + 1);
    TypeIndex& index = typeIndices_[slot];
    if (index.scannedBelow != nextLoadIndex_) {
      for (auto it = FirstLoadedFrom(index.scannedBelow); it != components_.end(); ++it)
        if (T* typed = dynamic_cast<T*>(*it)) index.components.push_back({*it, static_cast<void*>(typed)});
      index.scannedBelow = nextLoadIndex_;
    }
    return index;
  }
  // The first component in components_ (kept in load order) with a load index of at least `loadIndex`.
  std::vector<Component*>::const_iterator FirstLoadedFrom(std::uint64_t loadIndex) const;

  void Activate(Component& component);
  void Deactivate(Component& component);
  void QueueFirstFrame(Component& component);
  void DestroyObjectNow(SceneObject& object);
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
  std::uint64_t contentsVersion_ = 0;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> built_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingFirstFrame_;
  std::vector<Component*> frameHooks_;
  std::vector<Component*> lateFrameHooks_;
  std::vector<Ref<SceneObject>> endOfFrameObjects_;
  std::vector<Ref<Component>> endOfFrameComponents_;
  std::vector<Delayed> delayed_;
  mutable std::vector<TypeIndex> typeIndices_;  // by TypeSlot
  bool needsCompaction_ = false;
};

}  // namespace engine
