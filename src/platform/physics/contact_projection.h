#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "physics/float_lanes.h"

namespace physics {

// One side of a contact as the position solve sees it.
struct ContactSide {
  glm::vec3& position;
  const glm::vec3& previous;  // position at the start of the substep
  float share;  // this side's part of the correction: its inverse mass over the pair's sum
};

// Below this sum of inverse masses both sides are immovable.
inline constexpr float kMinInverseMassSum = 1e-9f;

// How a correction splits between two sides by inverse mass; nothing moves if neither can.
inline void ContactShares(float invMassA, float invMassB, float& shareA, float& shareB) {
  const float sum = invMassA + invMassB;
  const float inverseSum = sum < kMinInverseMassSum ? 0.0f : 1.0f / sum;
  shareA = invMassA * inverseSum;
  shareB = invMassB * inverseSum;
}

// The move that pushes a and b apart along `normal` (unit, pointing from a to b) by
// `penetration` and removes their relative sliding over the substep (`slide`: a's travel minus
// b's) up to `friction` x penetration (Coulomb's cone in position form); a moves by -correction
// and b by +correction, each times its share. A penetration of 0 or below moves nothing.
// Written without branches: contacts in a pile are about half touching, and mispredicted early
// outs cost more than the arithmetic they skip. Real is float (one contact) or FloatLanes
// (four contacts at once, Vec3Lanes for Vec) with the same rounding.
template <class Vec, class Real>
inline Vec ContactCorrection(const Vec& normal, Real penetration, float friction, const Vec& slide) {
  // Guards the division; tiny enough to change no result that matters.
  constexpr float kMinLength = 1e-12f;
  const Real depth = Max(penetration, Real{});
  const Vec tangential = slide - normal * Dot(slide, normal);
  const Real tangentialLength = Sqrt(Dot(tangential, tangential));
  const Real keep = Min(Broadcast<Real>(1.0f), friction * depth / Max(tangentialLength, Broadcast<Real>(kMinLength)));
  return normal * depth + tangential * keep;
}

// Applies ContactCorrection to two sides. Frozen axes are restored after the substep, not here.
// Shared by every contact kind so they respond alike.
inline void ProjectContact(const glm::vec3& normal, float penetration, float friction, ContactSide a,
                           ContactSide b) {
  const glm::vec3 slide = (a.position - a.previous) - (b.position - b.previous);
  const glm::vec3 correction = ContactCorrection(normal, penetration, friction, slide);
  a.position -= correction * a.share;
  b.position += correction * b.share;
}

// Sphere against sphere (or rope particle): the unit normal from a to b and the penetration
// (negative when apart). Real and Vec as for ContactCorrection.
template <class Vec, class Real>
inline Real SpherePenetration(const Vec& a, const Vec& b, Real radiusSum, Vec& normal) {
  // Coincident centres have no direction; push b up, the way a pile settles.
  constexpr float kMinDistance = 1e-6f;
  const Vec delta = b - a;
  const Real distance = Sqrt(Dot(delta, delta));
  const Real inverseDistance = Broadcast<Real>(1.0f) / Max(distance, Broadcast<Real>(kMinDistance));
  normal = Select(distance > Broadcast<Real>(kMinDistance), delta * inverseDistance,
                  BroadcastVec<Vec>(glm::vec3(0.0f, 1.0f, 0.0f)));
  return radiusSum - distance;
}

}  // namespace physics
