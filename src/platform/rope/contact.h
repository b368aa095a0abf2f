#pragma once

#include <glm/vec3.hpp>

namespace rope {

class RopeActor;

// One particle-collider contact of a step, measured at the end of the step.
struct Contact {
  float distance = 0.0f;  // between the surfaces; negative when they overlap
  int simplexIndex = -1;  // particle side: an index into Solver::Simplices()
  int colliderIndex = -1; // collider side: an index into the collider world
  glm::vec3 normal{0.0f}; // unit, from the collider towards the particle
};

// The owner of a solver particle and the particle's index within that owner.
struct ParticleInActor {
  RopeActor* actor = nullptr;
  int indexInActor = -1;
};

}  // namespace rope
