#include "engine/scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

Scene::~Scene() {
  // Tear down without hooks: the engine is going away.
  for (auto& object : objects_)
    for (auto& component : object->components_) component->MarkDestroyed();
}

namespace {

void LogHookFailure(const Component& component, const char* hookName, const char* what) {
  std::string line = std::string(hookName) + " of a component on '" + component.gameObject().Name() + "' failed";
  if (what) line += std::string(": ") + what;
  Log::Error(line);
}

}  // namespace

template <class Hook>
void Scene::Invoke(Component& component, const char* hookName, Hook&& hook) {
  try {
    hook();
  } catch (const std::exception& error) {
    LogHookFailure(component, hookName, error.what());
  } catch (...) {
    LogHookFailure(component, hookName, nullptr);
  }
}

// One try block around the whole loop, so the common path pays nothing for it; after a failure
// the loop resumes at the next component. Components whose hook is the base's empty one leave
// the list for good.
template <class Hook, class Wants>
void Scene::RunPerFrameHooks(std::vector<Component*>& list, const char* hookName, Hook hook, Wants wants) {
  bool dropped = false;
  std::size_t i = 0;
  while (i < list.size()) {
    try {
      for (; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.destroyed_ || !c.enableCalled_) continue;
        hook(c);
        dropped |= !wants(c);
      }
    } catch (const std::exception& error) {
      LogHookFailure(*list[i], hookName, error.what());
      ++i;
    } catch (...) {
      LogHookFailure(*list[i], hookName, nullptr);
      ++i;
    }
  }
  if (dropped) std::erase_if(list, [&](const Component* c) { return !wants(*c); });
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) {
    object.transform().SetParent(parent, false);
  }
  if (buildDepth_ > 0) {
    object.awaitingCreationHooks_ = true;
    built_.push_back(&object);
  }
  return object;
}

GameObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  if (!objectTemplate) throw std::logic_error("Instantiate with an empty template");
  BeginBuild();
  GameObject* root = nullptr;
  try {
    root = &objectTemplate.Build(*this);
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  } catch (...) {
    EndBuild();
    throw;
  }
  EndBuild();
  return *root;
}

void Scene::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<GameObject*> built;
  built.swap(built_);
  std::vector<Ref<GameObject>> refs(built.begin(), built.end());
  for (GameObject* object : built) object->awaitingCreationHooks_ = false;
  for (const Ref<GameObject>& ref : refs) {
    GameObject* object = ref.Get();
    if (!object || !object->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < object->components_.size(); ++i) Activate(*object->components_[i]);
  }
}

void Scene::Attach(GameObject& object, Component& component) {
  component.loadIndex_ = nextLoadIndex_++;
  component.executionOrder_ = component.ExecutionOrder();
  components_.push_back(&component);
  if (!object.awaitingCreationHooks_ && object.ActiveInHierarchy()) Activate(component);
}

void Scene::Activate(Component& component) {
  if (component.destroyed_) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    Invoke(component, "Awake", [&] { component.Awake(); });
    if (component.destroyed_ || !component.gameObject().ActiveInHierarchy()) return;
  }
  if (component.enabled_ && !component.enableCalled_) {
    component.enableCalled_ = true;
    Invoke(component, "OnEnable", [&] { component.OnEnable(); });
    QueueStart(component);
  }
}

void Scene::Deactivate(Component& component) {
  if (!component.enableCalled_) return;
  component.enableCalled_ = false;
  Invoke(component, "OnDisable", [&] { component.OnDisable(); });
}

void Scene::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStart_.push_back(&component);
}

void Scene::ComponentEnabledChanged(Component& component) {
  if (component.destroyed_ || !component.gameObject().ActiveInHierarchy()) return;
  if (component.enabled_) {
    Activate(component);
  } else {
    Deactivate(component);
  }
}

void Scene::RefreshActivation(GameObject& object) {
  const Transform* parent = object.transform().Parent();
  const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  if (!object.awaitingCreationHooks_ && !object.destroying_) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& component = *object.components_[i];
      if (active) {
        Activate(component);
      } else {
        Deactivate(component);
      }
    }
  }
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) RefreshActivation(child->gameObject());
}

void Scene::ParentChanged(GameObject& object) {
  if (object.destroying_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.destroyed_) Invoke(component, "OnTransformParentChanged", [&] { component.OnTransformParentChanged(); });
  }
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) ParentChanged(child->gameObject());
}

void Scene::InsertOrdered(std::vector<Component*>& list, Component& component) {
  auto at = std::upper_bound(list.begin(), list.end(), &component, [](const Component* a, const Component* b) {
    return a->executionOrder_ < b->executionOrder_;
  });
  list.insert(at, &component);
}

void Scene::RunStarts() {
  // Starts may enable further components; keep going until none is waiting.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
      return a->loadIndex_ < b->loadIndex_;
    });
    for (Component* component : batch) {
      component->startQueued_ = false;
      if (component->destroyed_ || component->started_ || !component->enableCalled_) continue;
      component->started_ = true;
      InsertOrdered(updates_, *component);
      InsertOrdered(lateUpdates_, *component);
      Invoke(*component, "Start", [&] { component->Start(); });
    }
  }
}

void Scene::RunUpdates() {
  // Components started later join at the next frame's start step, not during this loop.
  RunPerFrameHooks(updates_, "Update", [](Component& c) { c.Update(); }, [](const Component& c) { return c.wantsUpdate_; });
}

void Scene::RunLateUpdates() {
  RunPerFrameHooks(lateUpdates_, "LateUpdate", [](Component& c) { c.LateUpdate(); },
                   [](const Component& c) { return c.wantsLateUpdate_; });
}

void Scene::Destroy(GameObject& object) { endOfFrameObjects_.emplace_back(object); }

void Scene::Destroy(GameObject& object, float delay) {
  if (!(delay > 0.0f)) {
    Destroy(object);
    return;
  }
  delayed_.push_back({Ref<GameObject>(object), engine_.GetTime().TimeSeconds() + static_cast<double>(delay)});
}

void Scene::Destroy(Component& component) { endOfFrameComponents_.emplace_back(component); }

void Scene::DestroyImmediate(GameObject& object) { DestroyObjectNow(object); }

void Scene::DestroyImmediate(Component& component) { DestroyComponentNow(component); }

void Scene::DestroyObjectNow(GameObject& object) {
  if (!object.Alive() || object.destroying_) return;
  // Children first is not needed; the whole tree goes: disable all, then destroy all.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    if (current->destroying_) continue;
    current->destroying_ = true;
    tree.push_back(current);
    for (Transform* child : current->transform().Children()) stack.push_back(&child->gameObject());
  }
  for (GameObject* member : tree)
    for (std::size_t i = 0; i < member->components_.size(); ++i) Deactivate(*member->components_[i]);
  for (GameObject* member : tree)
    for (std::size_t i = 0; i < member->components_.size(); ++i) DestroyComponentNow(*member->components_[i]);
  object.transform().DetachFromParent();
  for (GameObject* member : tree) {
    member->transform().MarkTransformDestroyed();
    member->MarkDestroyed();
  }
  needsCompaction_ = true;
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.destroyed_) return;
  Deactivate(component);
  component.destroyed_ = true;
  if (component.awoken_) Invoke(component, "OnDestroy", [&] { component.OnDestroy(); });
  engine_.Routines().StopAllOf(component);
  component.MarkDestroyed();
  needsCompaction_ = true;
}

void Scene::RunDestructions() {
  const double now = engine_.GetTime().TimeSeconds();
  std::vector<Delayed> due;
  std::erase_if(delayed_, [&](const Delayed& entry) {
    if (!entry.object) return true;
    if (entry.due > now + kTimeEpsilon) return false;
    due.push_back(entry);
    return true;
  });
  for (const Delayed& entry : due)
    if (GameObject* object = entry.object.Get()) DestroyObjectNow(*object);
  // Destroying may queue more end-of-frame destructions (from OnDestroy); run them too.
  while (!endOfFrameObjects_.empty() || !endOfFrameComponents_.empty()) {
    std::vector<Ref<GameObject>> objects;
    objects.swap(endOfFrameObjects_);
    std::vector<Ref<Component>> components;
    components.swap(endOfFrameComponents_);
    for (const auto& ref : objects)
      if (GameObject* object = ref.Get()) DestroyObjectNow(*object);
    for (const auto& ref : components)
      if (Component* component = ref.Get()) DestroyComponentNow(*component);
  }
  Compact();
}

void Scene::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  auto dead = [](const Component* c) { return c->destroyed_; };
  std::erase_if(components_, dead);
  std::erase_if(pendingStart_, dead);
  std::erase_if(updates_, dead);
  std::erase_if(lateUpdates_, dead);
  for (auto& object : objects_)
    std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
  std::erase_if(objects_, [](const auto& object) { return !object->Alive(); });
}

void Scene::MarkSurvivesSceneChange(GameObject& object) {
  object.transform().Root().gameObject().survivesSceneChange_ = true;
}

void Scene::UnloadAllButSurvivors() {
  std::vector<Ref<GameObject>> roots;
  for (auto& object : objects_)
    if (object->Alive() && !object->transform().Parent() && !object->survivesSceneChange_) roots.emplace_back(*object);
  for (const auto& root : roots)
    if (GameObject* object = root.Get()) DestroyObjectNow(*object);
  delayed_.clear();
  endOfFrameObjects_.clear();
  endOfFrameComponents_.clear();
  Compact();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_)
    if (object->Alive() && object->ActiveInHierarchy() && object->Name() == name) return object.get();
  return nullptr;
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> live;
  for (const auto& object : objects_)
    if (object->Alive()) live.push_back(object.get());
  return live;
}

std::size_t Scene::ObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->Alive(); }));
}

Camera* Scene::MainCamera() const {
  for (Component* c : components_)
    if (auto* camera = dynamic_cast<Camera*>(c))
      if (camera->Alive() && camera->IsActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera"))
        return camera;
  return nullptr;
}

}  // namespace engine
