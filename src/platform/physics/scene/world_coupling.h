#pragma once
// A solver of the scene that steps together with its physics world (the rope solver): the
// world's component calls it around every fixed step and runs its stages inside the world's.
#include "physics/step_coupling.h"

namespace physics {

class WorldCoupling {
 public:
  // Before the step, after kinematic bodies have taken their transforms: read what the scene
  // moved (attachment targets, for instance).
  virtual void BeforeStep() = 0;
  // The stages that run inside the world's substeps.
  virtual StepCoupling& Stages() = 0;
  // After the step, before the dynamic bodies move their transforms: raise the step's events.
  virtual void AfterStep() = 0;

 protected:
  ~WorldCoupling() = default;
};

}  // namespace physics
