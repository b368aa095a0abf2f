/*
 * Owns the scene's objects and drives their components through creation, activation, first frame,
 * per-frame hooks and destruction. Attach, EndBuild and RefreshActivation lead to Activate, which
 * queues a component for RunFirstFrames; that step enters it in the two per-frame lists.
 * Destruction marks objects and components and leaves their memory in place until Compact, so raw
 * pointers in the lists stay readable while hooks run. Hooks may add, switch or destroy things at
 * nearly every step, which is why the loops use indices, swapped-out batches, copies or Refs.
 * Flags are set before the hook they belong to, so a nested call sees the new state.
 */
#include "engine/scene.h"

#include <algorithm>
#include <atomic>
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
  std::string line = std::string(hookName) + " of a component on '" + component.object().Name() + "' failed";
  // The text is null for exceptions that do not derive from std::exception.
  if (what) line += std::string(": ") + what;
  Log::Error(line);
}

}  // namespace

// Keeps a throwing hook from breaking off the caller's sequence: after a failed OnActivated, for
// example, Activate still queues the first frame.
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
  // Lives outside the try block so that the handlers know which component threw and can step past
  // it; without their increment the same hook would be run again without end.
  std::size_t i = 0;
  while (i < list.size()) {
    try {
      for (; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.destroyed_ || !c.activated_) continue;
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
  // Erasing waits until the loop is over, since removing entries earlier would shift the ones
  // still to be visited under the index.
  if (dropped) std::erase_if(list, [&](const Component* c) { return !wants(*c); });
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  if (parent) {
    object.transform().SetParent(parent, false);
  }
  if (buildDepth_ > 0) {
    // Attach and RefreshActivation hold back hooks while this is set; EndBuild clears it.
    object.awaitingCreationHooks_ = true;
    built_.push_back(&object);
  }
  return object;
}

SceneObject& Scene::CreateFrom(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  // Checked before BeginBuild, so this throw leaves the build depth untouched.
  if (!objectTemplate) throw std::logic_error("CreateFrom with an empty template");
  BeginBuild();
  SceneObject* root = nullptr;
  try {
    root = &objectTemplate.Build(*this);
    // The parent comes first because the position and rotation are in world space. The build is
    // still open here, so OnCreated sees the final placement.
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  } catch (...) {
    // Balances BeginBuild on failure too; otherwise buildDepth_ would stay above zero and objects
    // made later would get no creation hooks.
    EndBuild();
    throw;
  }
  EndBuild();
  return *root;
}

void Scene::EndBuild() {
  // With a depth of 2 an inner close merely lowers it to 1; the hooks wait for the close that
  // reaches 0. A call without an open build does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<SceneObject*> built;
  // Emptied before any hook runs, because a hook may itself call CreateFrom and open a new
  // outermost build that fills built_ again.
  built.swap(built_);
  // A hook may destroy an object later in the list; its Ref then yields null and the loop skips
  // it.
  std::vector<Ref<SceneObject>> refs(built.begin(), built.end());
  // Cleared for the whole batch before the first hook, so a component that a hook adds to any of
  // these objects is activated by Attach right away. The loop below may meet it again, which
  // Activate tolerates.
  for (SceneObject* object : built) object->awaitingCreationHooks_ = false;
  for (const Ref<SceneObject>& ref : refs) {
    SceneObject* object = ref.Get();
    if (!object || !object->IsOnInTree()) continue;
    for (std::size_t i = 0; i < object->components_.size(); ++i) Activate(*object->components_[i]);
  }
}

void Scene::Attach(SceneObject& object, Component& component) {
  // Indices only grow and components are appended, which keeps components_ sorted by load index.
  // FirstLoadedFrom searches on that order, and IndexOf takes a changed nextLoadIndex_ as the sign
  // that there is something new to scan.
  component.loadIndex_ = nextLoadIndex_++;
  ++contentsVersion_;
  component.hookOrder_ = component.HookOrder();
  components_.push_back(&component);
  if (!object.awaitingCreationHooks_ && object.IsOnInTree()) Activate(component);
}

// Can be called repeatedly: OnCreated runs once in a component's life, OnActivated once per
// activation. A disabled component on an active object still gets OnCreated, and its OnActivated
// follows when it is enabled.
void Scene::Activate(Component& component) {
  if (component.destroyed_) return;
  if (!component.created_) {
    component.created_ = true;
    Invoke(component, "OnCreated", [&] { component.OnCreated(); });
    // OnCreated may have destroyed the component or switched its object off, and then it must not
    // be activated.
    if (component.destroyed_ || !component.object().IsOnInTree()) return;
  }
  if (component.enabled_ && !component.activated_) {
    component.activated_ = true;
    Invoke(component, "OnActivated", [&] { component.OnActivated(); });
    QueueFirstFrame(component);
  }
}

void Scene::Deactivate(Component& component) {
  // Pairs OnDeactivated with an earlier activation; a component that was never activated gets no
  // call. It keeps its place in the per-frame lists, which skip it until it is active again.
  if (!component.activated_) return;
  component.activated_ = false;
  Invoke(component, "OnDeactivated", [&] { component.OnDeactivated(); });
}

void Scene::QueueFirstFrame(Component& component) {
  // One flag limits OnFirstFrame to once per life, the other prevents a second queue entry when a
  // component is switched off and on before its first frame.
  if (component.firstFrameRan_ || component.firstFrameQueued_) return;
  component.firstFrameQueued_ = true;
  pendingFirstFrame_.push_back(&component);
}

void Scene::ComponentEnabledChanged(Component& component) {
  if (component.destroyed_ || !component.object().IsOnInTree()) return;
  if (component.enabled_) {
    Activate(component);
  } else {
    Deactivate(component);
  }
}

void Scene::RefreshActivation(SceneObject& object) {
  const Transform* parent = object.transform().Parent();
  const bool active = object.switchedOn_ && (!parent || parent->object().onInTree_);
  // The state of the children depends on this value alone, so an unchanged object ends the
  // descent. If A is switched on while its child B is switched off itself, B stays off and nothing
  // below B is visited.
  if (active == object.onInTree_) return;
  object.onInTree_ = active;
  ++contentsVersion_;
  // During a build just the flag changes, and EndBuild reads it later. During destruction,
  // DestroyObjectNow does the deactivating.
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
  // A copy, because hooks run further down may reparent objects and change the child list being
  // walked.
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) RefreshActivation(child->object());
}

// Tells the whole subtree, parents before children, whether or not the components are enabled or
// active.
void Scene::ParentChanged(SceneObject& object) {
  if (object.destroying_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.destroyed_) Invoke(component, "OnReparented", [&] { component.OnReparented(); });
  }
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) ParentChanged(child->object());
}

void Scene::InsertOrdered(std::vector<Component*>& list, Component& component) {
  // upper_bound puts a component behind those of equal order: adding order 0 to a list with orders
  // 0, 0, 5 places it third, so ties keep the order of insertion.
  auto at = std::upper_bound(list.begin(), list.end(), &component, [](const Component* a, const Component* b) {
    return a->hookOrder_ < b->hookOrder_;
  });
  list.insert(at, &component);
}

void Scene::RunFirstFrames() {
  // Starts may enable further components; keep going until none is waiting.
  while (!pendingFirstFrame_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingFirstFrame_);
    // Lower hook order first, then earlier load. Components with (order, load index) of (5, 1),
    // (0, 3) and (0, 2) run as (0, 2), (0, 3), (5, 1).
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      if (a->hookOrder_ != b->hookOrder_) return a->hookOrder_ < b->hookOrder_;
      return a->loadIndex_ < b->loadIndex_;
    });
    for (Component* component : batch) {
      // Cleared even if the component is skipped below, so one that was deactivated while waiting
      // can be queued again at its next activation.
      component->firstFrameQueued_ = false;
      if (component->destroyed_ || component->firstFrameRan_ || !component->activated_) continue;
      component->firstFrameRan_ = true;
      // Entered before OnFirstFrame runs, so a component whose first-frame hook throws still gets
      // its per-frame hooks.
      InsertOrdered(frameHooks_, *component);
      InsertOrdered(lateFrameHooks_, *component);
      Invoke(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
    }
  }
}

void Scene::RunFrameHooks() {
  // Components started later join at the next frame's start step, not during this loop.
  RunPerFrameHooks(frameHooks_, "OnFrame", [](Component& c) { c.OnFrame(); }, [](const Component& c) { return c.wantsFrame_; });
}

void Scene::RunLateFrameHooks() {
  RunPerFrameHooks(lateFrameHooks_, "OnLateFrame", [](Component& c) { c.OnLateFrame(); },
                   [](const Component& c) { return c.wantsLateFrame_; });
}

void Scene::DestroyAtFrameEnd(SceneObject& object) { endOfFrameObjects_.emplace_back(object); }

void Scene::DestroyAfter(SceneObject& object, float delay) {
  // Written as a negation so that NaN, like zero and negative delays, means the end of this frame.
  // Otherwise a delay of 1.5 at game time 12 is due at 13.5.
  if (!(delay > 0.0f)) {
    DestroyAtFrameEnd(object);
    return;
  }
  delayed_.push_back({Ref<SceneObject>(object), engine_.GetTime().GameSeconds() + static_cast<double>(delay)});
}

void Scene::DestroyAtFrameEnd(Component& component) { endOfFrameComponents_.emplace_back(component); }

void Scene::DestroyNow(SceneObject& object) { DestroyObjectNow(object); }

void Scene::DestroyNow(Component& component) { DestroyComponentNow(component); }

void Scene::DestroyObjectNow(SceneObject& object) {
  if (!object.Alive() || object.destroying_) return;
  // Children first is not needed; the whole tree goes: disable all, then destroy all.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* current = stack.back();
    stack.pop_back();
    if (current->destroying_) continue;
    // Marks members while collecting them, so a hook that destroys any object of this tree again
    // returns at the top.
    current->destroying_ = true;
    tree.push_back(current);
    for (Transform* child : current->transform().Children()) stack.push_back(&child->object());
  }
  // The whole tree is deactivated before the first OnDestroying runs. The loops read the size each
  // time round, so a component added by a hook is covered as well.
  for (SceneObject* member : tree)
    for (std::size_t i = 0; i < member->components_.size(); ++i) Deactivate(*member->components_[i]);
  for (SceneObject* member : tree)
    for (std::size_t i = 0; i < member->components_.size(); ++i) DestroyComponentNow(*member->components_[i]);
  object.transform().DetachFromParent();
  // Marked after the hooks, so the objects still count as alive while OnDeactivated and
  // OnDestroying run.
  for (SceneObject* member : tree) {
    member->transform().MarkTransformDestroyed();
    member->MarkDestroyed();
  }
  needsCompaction_ = true;
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.destroyed_) return;
  Deactivate(component);
  // Set before OnDestroying, so destroying the component again from that hook returns early.
  component.destroyed_ = true;
  if (component.created_) Invoke(component, "OnDestroying", [&] { component.OnDestroying(); });
  // Comes after OnDestroying so that routines started by that hook are stopped too.
  engine_.Routines().StopAllOf(component);
  component.MarkDestroyed();
  ++contentsVersion_;
  needsCompaction_ = true;
}

void Scene::RunDestructions() {
  const double now = engine_.GetTime().GameSeconds();
  // Due entries are moved out first, because a hook that calls DestroyAfter would append to
  // delayed_ while erase_if is walking it.
  std::vector<Delayed> due;
  std::erase_if(delayed_, [&](const Delayed& entry) {
    if (!entry.object) return true;
    if (entry.due > now + kTimeEpsilon) return false;
    due.push_back(entry);
    return true;
  });
  for (const Delayed& entry : due)
    if (SceneObject* object = entry.object.Get()) DestroyObjectNow(*object);
  // Destroying may queue more end-of-frame destructions (from OnDestroying); run them too.
  while (!endOfFrameObjects_.empty() || !endOfFrameComponents_.empty()) {
    std::vector<Ref<SceneObject>> objects;
    objects.swap(endOfFrameObjects_);
    std::vector<Ref<Component>> components;
    components.swap(endOfFrameComponents_);
    // Refs make duplicates harmless: an object queued twice, or already gone with its parent, is
    // no longer there to destroy.
    for (const auto& ref : objects)
      if (SceneObject* object = ref.Get()) DestroyObjectNow(*object);
    for (const auto& ref : components)
      if (Component* component = ref.Get()) DestroyComponentNow(*component);
  }
  Compact();
}

void Scene::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  auto dead = [](const Component* c) { return c->destroyed_; };
  // The lists of raw pointers must be cleaned before the owning vectors below: the test reads
  // destroyed_ from the component, which is freed once its object's components_ lets go of it.
  std::erase_if(components_, dead);
  std::erase_if(pendingFirstFrame_, dead);
  std::erase_if(frameHooks_, dead);
  std::erase_if(lateFrameHooks_, dead);
  for (TypeIndex& index : typeIndices_)
    std::erase_if(index.components, [](const TypedComponent& kept) { return kept.component->destroyed_; });
  for (auto& object : objects_)
    std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
  std::erase_if(objects_, [](const auto& object) { return !object->Alive(); });
}

void Scene::MarkSurvivesSceneChange(SceneObject& object) {
  // The flag goes on the root because UnloadAllButSurvivors looks at roots alone; the whole tree
  // lives or goes with it.
  object.transform().Root().object().survivesSceneChange_ = true;
}

void Scene::UnloadAllButSurvivors() {
  // Collected before anything is destroyed, since hooks may create objects and grow objects_.
  // Objects they create are not in this list and stay.
  std::vector<Ref<SceneObject>> roots;
  for (auto& object : objects_)
    if (object->Alive() && !object->transform().Parent() && !object->survivesSceneChange_) roots.emplace_back(*object);
  for (const auto& root : roots)
    if (SceneObject* object = root.Get()) DestroyObjectNow(*object);
  delayed_.clear();
  endOfFrameObjects_.clear();
  endOfFrameComponents_.clear();
  Compact();
}

SceneObject* Scene::FindByName(std::string_view name) const {
  // With duplicate names the object created first wins.
  for (const auto& object : objects_)
    if (object->Alive() && object->IsOnInTree() && object->Name() == name) return object.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> live;
  for (const auto& object : objects_)
    if (object->Alive()) live.push_back(object.get());
  return live;
}

std::size_t Scene::ObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->Alive(); }));
}

// Slots are numbered across all scenes, so one scene may use slots 0 and 3 and leave empty indices
// between them in typeIndices_.
std::size_t Scene::NewTypeSlot() {
  static std::atomic<std::size_t> count{0};  // scenes of two engines may first look a type up at once
  return count.fetch_add(1);
}

std::vector<Component*>::const_iterator Scene::FirstLoadedFrom(std::uint64_t loadIndex) const {
  // Compaction leaves gaps but keeps the order: with indices 1, 2, 5 left, a search from 3 finds
  // 5.
  return std::lower_bound(components_.begin(), components_.end(), loadIndex,
                          [](const Component* c, std::uint64_t index) { return c->loadIndex_ < index; });
}

Camera* Scene::MainCamera() const {
  for (const TypedComponent& kept : IndexOf<Camera>().components) {
    // The pointer was stored as void* from a Camera*, so it must be cast back to exactly that
    // type.
    auto* camera = static_cast<Camera*>(kept.typed);
    if (camera->Alive() && camera->IsRunning() && camera->isMain) return camera;
  }
  return nullptr;
}

}  // namespace engine
