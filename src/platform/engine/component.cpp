/*
 * Reaches the scene, engine and routine runner through the owning object, so owner_ must be set
 * before these calls.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed before the scene is told, so IsRunning already gives the new answer there.
  enabled_ = enabled;
  scene().ComponentEnabledChanged(*this);
}

// Alive() is tested first, so a dead component never follows owner_.
bool Component::IsRunning() const { return Alive() && enabled_ && owner_->IsOnInTree(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return engine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().Routines().Stop(handle); }

void Component::StopAllRoutines() { engine().Routines().StopAllOf(*this); }

}  // namespace engine
