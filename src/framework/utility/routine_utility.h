#pragma once
// Ready-made routines: wait, then call back. Each call only makes the routine; the caller starts
// it on a component of its choice (component.StartRoutine(...)), and its first step runs inside
// that call. The callbacks and conditions must be given.
#include <functional>

#include "engine/routine.h"
#include "engine/routine_runner.h"

namespace engine {
class Component;
class Time;
}  // namespace engine

namespace vesk::framework::utility {

class RoutineUtility {
 public:
  using Callback = std::function<void()>;
  using Condition = std::function<bool()>;
  // Receives the follow-up and decides when to run it.
  using CallbackWithNext = std::function<void(Callback next)>;

  RoutineUtility() = delete;

  // Stops the routine of handle on component; an empty handle does nothing (component may then
  // be null). The caller's handle is left as it is: clearing it is the caller's business.
  static void StopAndNullRoutine(engine::RoutineHandle handle, engine::Component* component);

  // Waits time seconds of game time (frozen at time scale 0), then calls callback.
  static engine::Routine WaitAndDo(float time, Callback callback);
  // Waits to the end of the current frame, then calls callback.
  static engine::Routine WaitForEndOfFrame(Callback callback);
  // Calls callback after frameCount next-frame waits, at the frame's routine point; with 0 or
  // fewer frames, at once in the first step.
  static engine::Routine WaitForEndOfNFrame(int frameCount, Callback callback);
  // Waits until action answers true (asked once per frame), then calls callback.
  static engine::Routine WaitUntil(Condition action, Callback callback);
  // As above, then calls callback with nextCallback as the follow-up.
  static engine::Routine WaitUntil(Condition action, CallbackWithNext callback, Callback nextCallback);
  // Waits delay seconds of real time (it runs on at time scale 0), polling once per frame; meant
  // to be waited on by another routine. The clock is the engine's (component.engine().GetTime()).
  static engine::Routine WaitForRealTime(float delay, const engine::Time& clock);
};

}  // namespace vesk::framework::utility
