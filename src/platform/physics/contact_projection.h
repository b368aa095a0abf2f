#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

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

// Pushes a and b apart along `normal` (unit, pointing from a to b) by `penetration`, and removes
// their relative sliding over the substep up to `friction` x penetration (Coulomb's cone in
// position form). Frozen axes are restored after the substep, not here. A penetration of 0 or below moves nothing. Shared by every contact kind so
// they respond alike. Written without branches: contacts in a pile are about half touching,
// and mispredicted early outs cost more than the arithmetic they skip.
inline void ProjectContact(const glm::vec3& normal, float penetration, float friction, ContactSide a,
                           ContactSide b) {
  // Guards the divisions; tiny enough to change no result that matters.
  constexpr float kMinLength = 1e-12f;
  const float depth = std::max(penetration, 0.0f);
  const glm::vec3 slide = (a.position - a.previous) - (b.position - b.previous);
  const glm::vec3 tangential = slide - normal * glm::dot(slide, normal);
  const float tangentialLength = std::sqrt(glm::dot(tangential, tangential));
  const float keep = std::min(1.0f, friction * depth / std::max(tangentialLength, kMinLength));
  const glm::vec3 correction = normal * depth + tangential * keep;
  a.position -= correction * a.share;
  b.position += correction * b.share;
}

// Sphere against sphere (or rope particle): the unit normal from a to b and the penetration
// (negative when apart).
inline float SpherePenetration(const glm::vec3& a, const glm::vec3& b, float radiusSum, glm::vec3& normal) {
  // Coincident centres have no direction; push b up, the way a pile settles.
  constexpr float kMinDistance = 1e-6f;
  const glm::vec3 delta = b - a;
  const float distance = std::sqrt(glm::dot(delta, delta));
  normal = distance > kMinDistance ? delta * (1.0f / std::max(distance, kMinDistance)) : glm::vec3(0.0f, 1.0f, 0.0f);
  return radiusSum - distance;
}

}  // namespace physics
