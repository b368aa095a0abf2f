#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace rope {

// A run of consecutive particles joined by distance constraints: particle first + k and
// first + k + 1 are joined by element k, for k < elementCount.
struct ChainRun {
  std::uint32_t firstParticle = 0;
  std::uint32_t elementCount = 0;
  std::uint32_t firstRest = 0;  // offset of the run's rest lengths
  std::uint32_t actorSlot = 0;  // which actor's compliance applies
};

// Solves all distance constraints of a chain at once instead of sweeping them one by one.
// The constraints of a chain couple only neighbours, so the XPBD system
//   (J W J^T + alpha/h^2) dlambda = -C - alpha/h^2 lambda
// is tridiagonal and the Thomas algorithm solves it exactly in O(n). One such Newton step
// carries a load from the middle of the rope to both pinned ends within the substep, where
// Gauss-Seidel sweeps would need about n^2 iterations: this is what keeps a 60-particle rope
// under a resting pile of 520 balls far below 1 % strain at zero compliance (a few steps more
// when the pile lands on it).
class ChainSolver {
 public:
  // Newton steps, at most `maxIterations`, until one starts with every element's residual
  // (C + alphaTilde lambda, relative to its rest length) within `tolerance`. A rope at rest needs
  // one; a rope catching a falling pile needs several, as large corrections are far from linear.
  void Solve(std::span<glm::vec3> positions, std::span<const float> invMasses, const ChainRun& run,
             std::span<const float> restLengths, float alphaTilde, int maxIterations, float tolerance);

 private:
  void Reserve(std::size_t elementCount);
  // Builds the system row by row and eliminates forward in the same pass, so the independent
  // square roots of the next rows overlap the dependent chain of pivots.
  // Returns the largest relative residual of the rows.
  float EliminateForward(std::span<const glm::vec3> positions, std::span<const float> invMasses, const ChainRun& run,
                        std::span<const float> restLengths, float alphaTilde);
  // Back substitution, applying each element's correction as its multiplier is known.
  void SubstituteBack(std::span<glm::vec3> positions, std::span<const float> invMasses, const ChainRun& run);

  // Scratch, one entry per element, kept between calls so a step allocates nothing.
  std::vector<glm::vec3> direction_;
  std::vector<float> modifiedUpper_;  // the Thomas algorithm's c'
  std::vector<float> delta_;          // d', then the solution
  std::vector<float> lambda_;         // accumulated over the iterations of one substep
};

}  // namespace rope
