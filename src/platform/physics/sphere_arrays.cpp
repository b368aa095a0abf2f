/*
 * Keeps one column per sphere property, with an index meaning the same sphere in every column.
 * Appending derives the solver's inverse mass and the axis masks from the definition, and removal
 * fills the gap from the end, so indices are not stable.
 */
#include "physics/sphere_arrays.h"

#include <cmath>

namespace physics {
namespace {

// Applies one operation to every column, so adding a column cannot miss the removal path.
template <class Arrays, class Operation>
void ForEachColumn(Arrays& a, Operation&& op) {
  op(a.position);
  op(a.previous);
  op(a.velocity);
  op(a.angularVelocity);
  op(a.orientation);
  op(a.radius);
  op(a.mass);
  op(a.solveInvMass);
  op(a.linearMask);
  op(a.angularMask);
  op(a.useGravity);
  op(a.kinematic);
  op(a.collider);
}

}  // namespace

glm::vec3 MaskOf(const AxisLocks& locks) {
  return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

float SolveInverseMass(float mass, bool kinematic) {
  if (kinematic) {
    return 0.0f;
  }
  // NaN and infinity take the default too: a stored mass of 0 gives 1 / 1 = 1, a mass of 4 gives
  // 0.25.
  return (std::isfinite(mass) && mass > 0.0f) ? 1.0f / mass : 1.0f / kDefaultSolveMass;
}

void SphereArrays::Append(const SphereDef& def, int colliderIndex) {
  position.push_back(def.position);
  previous.push_back(def.position);
  velocity.push_back(def.velocity);
  angularVelocity.push_back(def.angularVelocity);
  orientation.push_back(glm::normalize(def.rotation));
  radius.push_back(def.radius);
  mass.push_back(def.mass);
  solveInvMass.push_back(SolveInverseMass(def.mass, def.kinematic));
  linearMask.push_back(MaskOf(def.freezePosition));
  angularMask.push_back(MaskOf(def.freezeRotation));
  useGravity.push_back(def.useGravity ? 1 : 0);
  kinematic.push_back(def.kinematic ? 1 : 0);
  collider.push_back(colliderIndex);
}

void SphereArrays::EraseSwap(std::size_t index) {
  ForEachColumn(*this, [index](auto& column) {
    // Whatever referred to the last sphere must now use `index`. The columns must not be empty.
    column[index] = column.back();
    column.pop_back();
  });
}

}  // namespace physics
