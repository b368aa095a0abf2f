#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "physics/float_lanes.h"
#include "physics/friction_anchor.h"

namespace physics {

// One side of a contact as the position solve sees it.
struct ContactSide {
  glm::vec3& position;
  float share;  // this side's part of the correction: its inverse mass over the pair's sum
};

// Below this sum of inverse masses both sides are immovable.
inline constexpr float kMinInverseMassSum = 1e-9f;

// Two spheres are clearly apart when their squared distance is at least their squared radius sum
// times this: the margin keeps the rounding of the squares on the safe side, so their contact
// would move nothing and hold nothing, and its solve can be skipped.
inline constexpr float kApartMargin = 1.0001f;

// How a correction splits between two sides by inverse mass; nothing moves if neither can.
inline void ContactShares(float invMassA, float invMassB, float& shareA, float& shareB) {
  const float sum = invMassA + invMassB;
  const float inverseSum = sum < kMinInverseMassSum ? 0.0f : 1.0f / sum;
  shareA = invMassA * inverseSum;
  shareB = invMassB * inverseSum;
}

// Static friction has an anchor. A contact that sticks remembers how its own solve left the two
// sides (the offset b - a: the contact's held offset) and in the next substep friction pulls them
// back to it. A contact that has just begun, or slid, starts from its offset at the start of the
// substep (kinetic friction). Measured from the start of every substep alone, the push that the
// later contacts of the same sweep give a body would never be resisted: a pile held by friction
// on a slope (a sagging rope) crept and trembled for minutes, and a ball resting on two others
// pushed them apart along the floor.
//
// The move that pushes a and b apart along `normal` (unit, pointing from a to b) by
// `penetration` and takes their drift from the anchor (`drift`: held offset minus the offset now)
// back out of the tangent plane, up to `friction` x penetration (Coulomb's cone in position
// form); a moves by -correction and b by +correction, each times its share. A penetration of 0 or
// below moves nothing. `sticks` comes out true (all bits set, for lanes) where the contact
// touches and friction takes all of the drift (compared squared). Written without branches but
// one: contacts in a pile are about half touching, and mispredicted early outs cost more than the
// arithmetic they skip; the square root of a sliding contact is taken only when one slides (in a
// resting pile none does). Real is float (one contact) or FloatLanes (four contacts at once,
// Vec2Lanes or Vec3Lanes for Vec) with the same rounding.
template <class Vec, class Real, class Mask>
inline Vec ContactCorrection(const Vec& normal, Real penetration, float friction, const Vec& drift, Mask& sticks) {
  // Guards the division; tiny enough to change no result that matters.
  constexpr float kMinLength = 1e-12f;
  const Real depth = Max(penetration, Real{});
  const Vec tangential = drift - normal * Dot(drift, normal);
  const Real tangential2 = Dot(tangential, tangential);
  const Real grip = friction * depth;
  const Mask touches = penetration > Real{};
  sticks = touches & (tangential2 <= grip * grip);
  const Mask slides = AndNot(touches, sticks);
  Real keep = Select(sticks, Broadcast<Real>(1.0f), Real{});
  if (AnyOf(slides)) {
    keep = Select(slides, grip / Max(Sqrt(tangential2), Broadcast<Real>(kMinLength)), keep);
  }
  return normal * depth + tangential * keep;
}

// Applies ContactCorrection to two sides and updates the anchor. `startOffset` is b - a at the
// start of the substep, for a contact that is not held. Frozen axes are restored after the
// substep, not here. Shared by every contact kind so they respond alike. Always inline: clang for
// wasm otherwise calls it from the contact loops, passing each side through the stack.
[[gnu::always_inline]] inline void ProjectContact(const glm::vec3& normal, float penetration, float friction,
                                                  ContactSide a, ContactSide b, const glm::vec3& startOffset,
                                                  HeldOffset& anchor) {
  const glm::vec3 held = anchor.held ? anchor.offset : startOffset;
  bool sticks = false;
  const glm::vec3 correction = ContactCorrection(normal, penetration, friction, held - (b.position - a.position), sticks);
  a.position -= correction * a.share;
  b.position += correction * b.share;
  anchor.offset = b.position - a.position;
  anchor.held = sticks;
}

// The velocity change that leaves a and b with no relative velocity along `normal` (unit, from
// a to b): a's velocity changes by -change x its share, b's by +change x its share.
//
// The position solve makes a contact inelastic along its normal (balls do not bounce), but the
// push that takes a deep overlap out also leaves the bodies with the velocity of that push: a
// ball fired into a rope near its pinned end came back up at a tenth of its speed. A rope contact
// that touched in a substep is therefore made inelastic at the velocity level afterwards as well.
template <class Vec>
inline Vec InelasticChange(const Vec& normal, const Vec& velocityA, const Vec& velocityB) {
  return normal * Dot(velocityA - velocityB, normal);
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
