#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

namespace rope {

// Keeps particle `middle` near the centroid of (before, middle, after): a rope's resistance to
// bending. Only formed where both elements around `middle` are intact.
struct BendConstraint {
  std::uint32_t before;
  std::uint32_t middle;
  std::uint32_t after;
  std::uint32_t actorSlot;
};

// One XPBD projection with alphaTilde = bend compliance / h^2 (one iteration per substep, so
// the multiplier starts from zero). Always inline: it runs for every bend in every substep, and
// clang for wasm otherwise calls it, passing each span through the stack.
// With a rest offset of zero the constraint is C = |offset| and the normalisation cancels:
// lambda * n = -offset / denominator, so no square root is needed.
[[gnu::always_inline]] inline void ProjectBend(std::span<glm::vec3> positions, std::span<const float> invMasses,
                                               const BendConstraint& bend, float alphaTilde) {
  glm::vec3& before = positions[bend.before];
  glm::vec3& middle = positions[bend.middle];
  glm::vec3& after = positions[bend.after];
  const float wBefore = invMasses[bend.before];
  const float wMiddle = invMasses[bend.middle];
  const float wAfter = invMasses[bend.after];
  // Gradients: middle 2/3 n, each neighbour -1/3 n.
  const float denominator = wMiddle * (4.0f / 9.0f) + (wBefore + wAfter) * (1.0f / 9.0f) + alphaTilde;
  if (denominator <= 0.0f) {
    return;
  }
  const glm::vec3 step = (middle - (before + middle + after) * (1.0f / 3.0f)) * (1.0f / denominator);
  middle -= step * (wMiddle * (2.0f / 3.0f));
  before += step * (wBefore * (1.0f / 3.0f));
  after += step * (wAfter * (1.0f / 3.0f));
}

}  // namespace rope
