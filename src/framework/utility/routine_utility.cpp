/*
 * Builds coroutines that suspend on a wait and then, in most cases, run a callback. Callbacks and
 * conditions are taken by value and so live in the coroutine until it ends; the clock is held by
 * reference and must outlive its routine.
 */
#include "framework/utility/routine_utility.h"

#include <utility>

#include "engine/component.h"
#include "engine/time.h"

namespace vesk::framework::utility {

void RoutineUtility::StopAndNullRoutine(engine::RoutineHandle handle, engine::Component* component) {
  if (!handle) return;
  component->StopRoutine(handle);
}

engine::Routine RoutineUtility::WaitAndDo(float time, Callback callback) {
  co_yield engine::WaitSeconds{time};
  callback();
}

engine::Routine RoutineUtility::WaitForEndOfFrame(Callback callback) {
  co_yield engine::EndOfFrame{};
  callback();
}

engine::Routine RoutineUtility::WaitForEndOfNFrame(int frameCount, Callback callback) {
  // With frameCount 2, the first two steps each yield and the third calls back.
  for (int counter = 0; counter < frameCount; ++counter) co_yield engine::NextFrame{};
  callback();
}

engine::Routine RoutineUtility::WaitUntil(Condition action, Callback callback) {
  co_yield engine::WaitUntil{std::move(action)};
  callback();
}

engine::Routine RoutineUtility::WaitUntil(Condition action, CallbackWithNext callback, Callback nextCallback) {
  co_yield engine::WaitUntil{std::move(action)};
  callback(std::move(nextCallback));
}

engine::Routine RoutineUtility::WaitForRealTime(float delay, const engine::Time& clock) {
  // Read in the routine's first step, so the delay counts from its start, not from its making.
  const float pauseEndTime = static_cast<float>(clock.RealTime()) + delay;
  while (static_cast<float>(clock.RealTime()) < pauseEndTime) co_yield 0;
}

}  // namespace vesk::framework::utility
