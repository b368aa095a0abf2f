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
  std::uint32_t actorSlot = 0;  // which actor's compliances apply
  std::uint32_t colorOffset = 0;  // the place in its rope of the run's first particle, mod 3
};

// Solves the constraints of each chain in one pass instead of sweeping them one by one: first the
// bends, then all distance constraints at once.
//
// Bends keep each particle inside a run near the centroid of itself and its two neighbours (a
// rope's resistance to bending): one XPBD projection each, in three colours by the particle's
// place in its rope (mod 3), so the bends of one colour share no particle; colour 0 first.
//
// The distance constraints of a chain couple only neighbours, so the XPBD system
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

  // Lays out the runs for the step: which particles go to which lane, their inverse masses (0
  // pins) and rest lengths, which hold for all of the step's substeps.
  void Prepare(std::span<const float> invMasses, std::span<const ChainRun> runs, std::span<const float> restLengths);

  // One substep of the prepared runs: the bends, with bendAlphaTildes[i] the bend compliance / h^2
  // of run i, then Newton steps on the lengths, with stretchAlphaTildes[i] its stretch compliance
  // / h^2: up to `maxIterations` per run, until one starts with every element's residual (C +
  // alphaTilde lambda, relative to its rest length) within `tolerance`. A rope at rest needs one;
  // a rope catching a falling pile needs several, as large corrections are far from linear.
  // Always at least one, so a resting rope is corrected a little every substep instead of
  // drifting to the tolerance and snapping back (visible jitter). Newton converges quadratically:
  // a step taken from within the tolerance leaves a negligible residual.
  void Solve(std::span<glm::vec3> positions, std::span<const float> stretchAlphaTildes,
             std::span<const float> bendAlphaTildes, int maxIterations, float tolerance);

  // The solver's scratch, kept between calls so a step allocates nothing: per particle and per
  // element of a group of runs, one value per lane, in plain arrays so this header needs no vector
  // types. Only the solver's own steps use it.
  using Lanes = std::array<float, kWideLanes>;  // a four-lane group uses the first four
  struct Scratch {
    std::vector<Lanes> x;
    std::vector<Lanes> y;
    std::vector<Lanes> z;
    std::vector<Lanes> directionX;
    std::vector<Lanes> directionY;
    std::vector<Lanes> directionZ;
    std::vector<Lanes> modifiedUpper;  // the Thomas algorithm's c'
    std::vector<Lanes> delta;          // d', then the solution
    std::vector<Lanes> lambda;         // accumulated over the iterations of one substep
  };
  // Up to kLanes runs (or kWideLanes, when wide), one per lane, as Prepare laid them out. A lane
  // shorter than the longest repeats its last particle and rest length past its end (a lane
  // without a run: particle 0, pinned, rest 1); its rows there change nothing and are not copied
  // back.
  struct Group {
    int lanes = kLanes;
    std::uint32_t rows = 0;  // elements of the longest run
    std::array<std::uint32_t, kWideLanes> run{};  // index into the runs, per lane
    Lanes counts{};                               // elements per lane
    Lanes colorOffsets{};                         // per lane (see ChainRun)
    int sharedColorOffset = 0;                    // the lanes' one offset, or -1 where they differ
    std::vector<std::array<std::uint32_t, kWideLanes>> particle;  // per row + 1
    std::vector<Lanes> inverseMass;                                // per row + 1
    std::vector<Lanes> rest;                                       // per row
  };

 private:
  void SolveGroup(std::span<glm::vec3> positions, const Group& group, std::span<const float> stretchAlphaTildes,
                  std::span<const float> bendAlphaTildes, int maxIterations, float tolerance);

  std::vector<Group> groups_;
  std::size_t groupCount_ = 0;  // groups_ keeps the arrays of groups no longer in use
  Scratch scratch_;
};

}  // namespace rope
