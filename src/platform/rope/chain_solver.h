#pragma once

#include <array>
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
//
// The recursion of one chain is serial, so chains are solved several at a time, one per lane of
// physics/float_lanes.h: four (the game's four ropes in one pass), or eight when there are more
// than four (torn halves still hanging), whose recursions then overlap instead of running one
// group after the other; with AVX2 (physics/lane_instructions.h) in one instruction each. Runs
// share no particle, so each lane gives the same bits as solving its run alone.
class ChainSolver {
 public:
  static constexpr int kLanes = 4;
  static constexpr int kWideLanes = 8;

  // Newton steps per run, at most `maxIterations`, until one starts with every element's residual
  // (C + alphaTilde lambda, relative to its rest length) within `tolerance`. A rope at rest needs
  // one; a rope catching a falling pile needs several, as large corrections are far from linear.
  // alphaTildes[i] is the compliance / h^2 of runs[i].
  void Solve(std::span<glm::vec3> positions, std::span<const float> invMasses, std::span<const ChainRun> runs,
             std::span<const float> restLengths, std::span<const float> alphaTildes, int maxIterations,
             float tolerance);

  // The solver's scratch, kept between calls so a step allocates nothing: per particle and per
  // element of a group of runs, one value per lane, in plain arrays so this header needs no vector
  // types. Only the solver's own steps use it.
  struct Scratch {
    using Lanes = std::array<float, kWideLanes>;  // a four-lane group uses the first four
    std::vector<Lanes> x;
    std::vector<Lanes> y;
    std::vector<Lanes> z;
    std::vector<Lanes> inverseMass;
    std::vector<Lanes> rest;
    std::vector<Lanes> directionX;
    std::vector<Lanes> directionY;
    std::vector<Lanes> directionZ;
    std::vector<Lanes> modifiedUpper;  // the Thomas algorithm's c'
    std::vector<Lanes> delta;          // d', then the solution
    std::vector<Lanes> lambda;         // accumulated over the iterations of one substep
  };

 private:
  struct Group;
  void SolveGroup(std::span<glm::vec3> positions, std::span<const float> invMasses, const Group& group,
                  std::span<const float> restLengths, int maxIterations, float tolerance);

  Scratch scratch_;
};

}  // namespace rope
