#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace physics {

// Points that take part in the world's broad phase beside its spheres (rope particles).
// Through the step, point i stays within extents[i] less its radius of positions[i] (the middle
// of its travel, say); a sphere whose own such bound meets it is a candidate pair.
struct PointSet {
  std::span<const glm::vec3> positions;
  std::span<const float> extents;
  // Changes whenever the points are laid out anew (an index then names another point), so the
  // world knows its pairs with them no longer fit.
  std::uint64_t layout = 0;
  // True when every point lies in the plane z = planeZ and stays in it through the step: nothing
  // moves it along z (no velocity, no pin leaving the plane). The world then solves in the plane.
  bool inPlane = false;
  float planeZ = 0.0f;
};

// Lets another solver (the rope solver) run its stages inside the world's step, so particles
// and spheres are solved in the same substeps and push on each other both ways.
// Call order per step: BeginStep; then per substep Integrate, SolveContacts, SolveConstraints,
// FinishSubstep, each right after the world's own stage of the same name; then EndStep.
class StepCoupling {
 public:
  virtual PointSet BeginStep(float dt) = 0;
  // substepEnd: fraction of the step reached at the end of this substep, in (0, 1].
  virtual void Integrate(float h, float substepEnd) = 0;
  virtual void SolveContacts() = 0;
  virtual void SolveConstraints(float h) = 0;
  // Velocities from the substep's motion and the velocity stage of the coupling's contacts, which
  // may change the spheres' velocities too (within WorldDef::maxSpeed, see LimitSpeed).
  virtual void FinishSubstep(float h) = 0;
  virtual void EndStep(float dt) = 0;

 protected:
  ~StepCoupling() = default;
};

}  // namespace physics
