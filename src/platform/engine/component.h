#pragma once
// Component: behaviour and data attached to a scene object. The engine calls the hooks below;
// every hook runs on the main thread, and a failure (exception) inside one is written to the log
// as an error and does not stop the frame.
#include <cstdint>

#include "engine/object.h"
#include "engine/routine_runner.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  // Disabling calls OnDisable (if it was enabled on an active object); enabling calls OnEnable and,
  // before the component's first frame, Start.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Start hooks run in ascending order of this value, then in load order.
  virtual int ExecutionOrder() const { return 0; }

 protected:
  // Creation: once, when the component exists on an active object (for objects made from a
  // template or a scene, after the whole tree is built and placed). Other components of the same
  // tree exist; their Start has not run.
  virtual void Awake() {}
  // Each time the component becomes enabled on an active object; right after Awake the first time.
  virtual void OnEnable() {}
  // Once, at the start of the first frame after the component was enabled, before any Update.
  virtual void Start() {}
  // Every frame while enabled on an active object. A component that does not override Update (or
  // LateUpdate) is dropped from that list after the first call and costs nothing afterwards.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  // When the component stops being enabled on an active object, and before OnDestroy.
  virtual void OnDisable() {}
  // Once, when the component or its object is destroyed, if Awake ran. Refs to it read as
  // missing right after.
  virtual void OnDestroy() {}
  // When the object or one of its ancestors gets a new parent.
  virtual void OnTransformParentChanged() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  std::uint64_t loadIndex_ = 0;
  int executionOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
};

}  // namespace engine
