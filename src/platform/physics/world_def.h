#pragma once

#include <glm/vec3.hpp>

namespace physics {

struct WorldDef {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // Substeps per Step: small substeps keep stacks and heavy chains stiff without iterations.
  int substeps = 8;
  float friction = 0.4f;
  // Candidate pairs reach this far beyond touching, so contacts that begin during a step are
  // already known to the substeps.
  float contactSlack = 0.02f;
  // The pairs are kept from step to step until a body has moved this far (less its travel in a
  // step) from where it was when they were found: a resting pile is paired once, not every step.
  float pairMargin = 0.02f;
  // Speed cap. At 1/60 s and 8 substeps a ball moves at most 60/480 = 0.125 units per
  // substep, less than a ball radius plus a rope radius, so it cannot step across a rope.
  float maxSpeed = 60.0f;
  // The longest step the solver holds: the pairs found at its start cover what its substeps can
  // meet, and no substep is longer than 1/480 s. A caller with a longer step takes it as
  // StepsIn(dt) equal steps (see World::StepsIn), so a run at any step keeps the balls on the ropes.
  float maxStep = 1.0f / 60.0f;
};

}  // namespace physics
