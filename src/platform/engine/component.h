#pragma once
// Component: behaviour and data attached to a scene object. The engine calls the hooks below;
// every hook runs on the main thread, and a failure (exception) inside one is written to the log
// as an error and does not stop the frame.
#include <cstdint>

#include "engine/object.h"
#include "engine/routine_runner.h"

namespace engine {

class Engine;
class SceneObject;
class Scene;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  // Disabling calls OnDeactivated (if it was running); enabling calls OnActivated and, before the
  // component's first frame, queues OnFirstFrame.
  void SetEnabled(bool enabled);
  // Enabled, on an object that is switched on in its tree.
  bool IsRunning() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // OnFirstFrame hooks run in ascending order of this value, then in load order.
  virtual int HookOrder() const { return 0; }

 protected:
  // Creation: once, when the component exists on an object switched on in its tree (for objects
  // made from a template or a scene, after the whole tree is built and placed). Other components
  // of the same tree exist; their OnFirstFrame has not run.
  virtual void OnCreated() {}
  // Each time the component starts running; right after OnCreated the first time.
  virtual void OnActivated() {}
  // Once, at the start of the first frame after the component started running, before any
  // OnFrame.
  virtual void OnFirstFrame() {}
  // Every frame while running. A component that does not override OnFrame (or OnLateFrame) is
  // dropped from that list after the first call and costs nothing afterwards.
  virtual void OnFrame() { wantsFrame_ = false; }
  virtual void OnLateFrame() { wantsLateFrame_ = false; }
  // When the component stops running, and before OnDestroying.
  virtual void OnDeactivated() {}
  // Once, when the component or its object is destroyed, if OnCreated ran. Refs to it read as
  // missing right after.
  virtual void OnDestroying() {}
  // When the object or one of its ancestors gets a new parent.
  virtual void OnReparented() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  std::uint64_t loadIndex_ = 0;
  int hookOrder_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool activated_ = false;
  bool firstFrameRan_ = false;
  bool firstFrameQueued_ = false;
  bool destroyed_ = false;
  bool wantsFrame_ = true;
  bool wantsLateFrame_ = true;
};

}  // namespace engine
