#include "rope/chain_solver.h"

#include <algorithm>

#include "physics/float_lanes.h"
#include "physics/lane_instructions.h"

namespace rope {
namespace {

using physics::Abs;
using physics::Broadcast;
using physics::FloatLanes;
using physics::Load;
using physics::LaneMask;
using physics::Store;
using physics::Vec3LanesOf;
using physics::WideFloatLanes;

static_assert(ChainSolver::kLanes == physics::kLaneCount, "a group fills one set of lanes");
static_assert(ChainSolver::kWideLanes == physics::kWideLaneCount, "a wide group fills one set of wide lanes");

// Elements shorter than this have no reliable direction; they keep the previous one.
constexpr float kMinElementLength = 1e-7f;
// A pivot this small means both ends of an element are immovable: nothing to solve there.
constexpr float kMinPivot = 1e-12f;

void Reserve(ChainSolver::Scratch& scratch, std::uint32_t rows) {
  if (scratch.delta.size() < rows) {
    scratch.x.resize(rows + 1);
    scratch.y.resize(rows + 1);
    scratch.z.resize(rows + 1);
    scratch.inverseMass.resize(rows + 1);
    scratch.rest.resize(rows);
    scratch.directionX.resize(rows);
    scratch.directionY.resize(rows);
    scratch.directionZ.resize(rows);
    scratch.modifiedUpper.resize(rows);
    scratch.delta.resize(rows);
    scratch.lambda.resize(rows);
  }
}

// Row k of J W J^T + alphaTilde has the diagonal w[p] + w[p+1] + alphaTilde and, towards row
// k - 1, the coupling -w[p] (n[k-1] . n[k]) through the shared particle p = first + k. Each row
// is built and eliminated in one pass. Rows past a lane's end, and the rows of a lane that has
// stopped, get no coupling and no solution, so they change nothing. Returns, per lane, whether
// any element's residual began outside the tolerance (relative to its rest length).
template <class Lanes>
[[gnu::always_inline]] inline LaneMask<Lanes> EliminateForward(ChainSolver::Scratch& scratch, std::uint32_t rows,
                                                             LaneMask<Lanes> active, Lanes counts, Lanes alphaTilde,
                                                             float tolerance) {
  using Vec3 = Vec3LanesOf<Lanes>;
  Vec3 previousDirection{Broadcast<Lanes>(1.0f), Lanes{}, Lanes{}};
  LaneMask<Lanes> outside{};
  Lanes previousInversePivot{};
  for (std::uint32_t k = 0; k < rows; ++k) {
    const LaneMask<Lanes> valid = active & (Broadcast<Lanes>(static_cast<float>(k)) < counts);
    const Vec3 delta = Vec3{Load<Lanes>(scratch.x[k + 1]), Load<Lanes>(scratch.y[k + 1]), Load<Lanes>(scratch.z[k + 1])} -
                       Vec3{Load<Lanes>(scratch.x[k]), Load<Lanes>(scratch.y[k]), Load<Lanes>(scratch.z[k])};
    const Lanes w0 = Load<Lanes>(scratch.inverseMass[k]);
    const Lanes rest = Load<Lanes>(scratch.rest[k]);
    const Lanes length = physics::Sqrt(physics::Dot(delta, delta));
    const Vec3 direction = physics::Select<Lanes>(length > Broadcast<Lanes>(kMinElementLength),
                                                  delta * (Broadcast<Lanes>(1.0f) / length), previousDirection);
    Store(direction.x, scratch.directionX[k]);
    Store(direction.y, scratch.directionY[k]);
    Store(direction.z, scratch.directionZ[k]);
    const Lanes rhs = -(length - rest) - alphaTilde * Load<Lanes>(scratch.lambda[k]);
    outside |= valid & (Abs(rhs) > tolerance * physics::Max(rest, Broadcast<Lanes>(kMinElementLength)));
    Lanes pivot = w0 + Load<Lanes>(scratch.inverseMass[k + 1]) + alphaTilde;
    Lanes reduced = rhs;
    if (k > 0) {
      const Lanes coupling = valid ? -w0 * physics::Dot(previousDirection, direction) : Lanes{};
      const Lanes upper = coupling * previousInversePivot;
      Store(upper, scratch.modifiedUpper[k - 1]);
      pivot -= coupling * upper;
      reduced -= coupling * Load<Lanes>(scratch.delta[k - 1]);
    }
    previousInversePivot = Abs(pivot) < Broadcast<Lanes>(kMinPivot) ? Lanes{} : Broadcast<Lanes>(1.0f) / pivot;
    Store(valid ? reduced * previousInversePivot : Lanes{}, scratch.delta[k]);
    previousDirection = direction;
  }
  Store(Lanes{}, scratch.modifiedUpper[rows - 1]);
  return outside;
}

// Back substitution, applying each element's correction as its multiplier is known.
template <class Lanes>
[[gnu::always_inline]] inline void SubstituteBack(ChainSolver::Scratch& scratch, std::uint32_t rows) {
  Lanes next{};
  for (std::uint32_t k = rows; k-- > 0;) {
    const Lanes multiplier = Load<Lanes>(scratch.delta[k]) - Load<Lanes>(scratch.modifiedUpper[k]) * next;
    next = multiplier;
    Store(Load<Lanes>(scratch.lambda[k]) + multiplier, scratch.lambda[k]);
    const Vec3LanesOf<Lanes> correction = Vec3LanesOf<Lanes>{Load<Lanes>(scratch.directionX[k]),
                                                             Load<Lanes>(scratch.directionY[k]),
                                                             Load<Lanes>(scratch.directionZ[k])} *
                                          multiplier;
    const Lanes w0 = Load<Lanes>(scratch.inverseMass[k]);
    const Lanes w1 = Load<Lanes>(scratch.inverseMass[k + 1]);
    Store(Load<Lanes>(scratch.x[k]) - correction.x * w0, scratch.x[k]);
    Store(Load<Lanes>(scratch.y[k]) - correction.y * w0, scratch.y[k]);
    Store(Load<Lanes>(scratch.z[k]) - correction.z * w0, scratch.z[k]);
    Store(Load<Lanes>(scratch.x[k + 1]) + correction.x * w1, scratch.x[k + 1]);
    Store(Load<Lanes>(scratch.y[k + 1]) + correction.y * w1, scratch.y[k + 1]);
    Store(Load<Lanes>(scratch.z[k + 1]) + correction.z * w1, scratch.z[k + 1]);
  }
}

// The Newton steps of a group whose particles are in the scratch, each lane stopping after the
// step that began within the tolerance.
template <class Lanes>
[[gnu::always_inline]] inline void IterateGroup(ChainSolver::Scratch& scratch, std::uint32_t rows,
                                                const std::array<float, ChainSolver::kWideLanes>& counts,
                                                const std::array<float, ChainSolver::kWideLanes>& alphaTildes,
                                                int maxIterations, float tolerance) {
  const Lanes laneCounts = Load<Lanes>(counts);
  const Lanes alphaTilde = Load<Lanes>(alphaTildes);
  LaneMask<Lanes> active = laneCounts > Broadcast<Lanes>(0.0f);
  for (int iteration = 0; iteration < maxIterations && physics::LaneBits(active) != 0; ++iteration) {
    const LaneMask<Lanes> beganOutside = EliminateForward(scratch, rows, active, laneCounts, alphaTilde, tolerance);
    SubstituteBack<Lanes>(scratch, rows);
    active &= beganOutside;
  }
}

void IterateFour(ChainSolver::Scratch& scratch, std::uint32_t rows,
                 const std::array<float, ChainSolver::kWideLanes>& counts,
                 const std::array<float, ChainSolver::kWideLanes>& alphaTildes, int maxIterations, float tolerance) {
  IterateGroup<FloatLanes>(scratch, rows, counts, alphaTildes, maxIterations, tolerance);
}

void IterateEight(ChainSolver::Scratch& scratch, std::uint32_t rows,
                  const std::array<float, ChainSolver::kWideLanes>& counts,
                  const std::array<float, ChainSolver::kWideLanes>& alphaTildes, int maxIterations, float tolerance) {
  IterateGroup<WideFloatLanes>(scratch, rows, counts, alphaTildes, maxIterations, tolerance);
}

#if ROPEFALL_HAS_AVX2_BUILD
ROPEFALL_AVX2 void IterateEightAvx2(ChainSolver::Scratch& scratch, std::uint32_t rows,
                                    const std::array<float, ChainSolver::kWideLanes>& counts,
                                    const std::array<float, ChainSolver::kWideLanes>& alphaTildes, int maxIterations,
                                    float tolerance) {
  IterateGroup<WideFloatLanes>(scratch, rows, counts, alphaTildes, maxIterations, tolerance);
}
#endif

}  // namespace

// Up to kLanes runs (or kWideLanes, when wide), one per lane; a lane without a run has no elements.
struct ChainSolver::Group {
  std::uint32_t first[kWideLanes]{};
  std::uint32_t count[kWideLanes]{};
  std::uint32_t firstRest[kWideLanes]{};
  std::array<float, kWideLanes> alphaTilde{};
  std::uint32_t longest = 0;
  int lanes = kLanes;

  // The lane's particle j and the rest length of its element k, held at its last one past its
  // end so reads stay in range (a lane without a run reads its first particle and rest 1).
  std::uint32_t Particle(int lane, std::uint32_t j) const { return first[lane] + std::min(j, count[lane]); }
  std::uint32_t Rest(int lane, std::uint32_t k) const { return firstRest[lane] + std::min(k + 1, count[lane]) - 1; }
};

void ChainSolver::Solve(std::span<glm::vec3> positions, std::span<const float> invMasses,
                        std::span<const ChainRun> runs, std::span<const float> restLengths,
                        std::span<const float> alphaTildes, int maxIterations, float tolerance) {
  for (std::size_t start = 0; start < runs.size();) {
    Group group;
    group.lanes = runs.size() - start > static_cast<std::size_t>(kLanes) ? kWideLanes : kLanes;
    for (int lane = 0; lane < group.lanes && start + static_cast<std::size_t>(lane) < runs.size(); ++lane) {
      const std::size_t i = start + static_cast<std::size_t>(lane);
      group.first[lane] = runs[i].firstParticle;
      group.count[lane] = runs[i].elementCount;
      group.firstRest[lane] = runs[i].firstRest;
      group.alphaTilde[lane] = alphaTildes[i];
      group.longest = std::max(group.longest, runs[i].elementCount);
    }
    SolveGroup(positions, invMasses, group, restLengths, maxIterations, tolerance);
    start += static_cast<std::size_t>(group.lanes);
  }
}

// Always at least one step per run, so a resting rope is corrected a little every substep instead
// of drifting to the tolerance and snapping back (visible jitter). Newton converges
// quadratically: a step taken from within the tolerance leaves a negligible residual. A lane
// stops after the step that began within the tolerance, as its run alone would.
//
// The group's particles are first copied lane by lane (particle j of every lane side by side), so
// the steps read and write whole registers; a lane shorter than the longest repeats its last
// particle, and its rows past its end change nothing and are not copied back.
void ChainSolver::SolveGroup(std::span<glm::vec3> positions, std::span<const float> invMasses, const Group& group,
                             std::span<const float> restLengths, int maxIterations, float tolerance) {
  const std::uint32_t rows = group.longest;
  if (rows == 0) {
    return;
  }
  Reserve(scratch_, rows);
  for (int lane = 0; lane < group.lanes; ++lane) {
    const std::size_t l = static_cast<std::size_t>(lane);
    for (std::uint32_t j = 0; j <= rows; ++j) {
      const std::uint32_t p = group.Particle(lane, j);
      scratch_.x[j][l] = positions[p].x;
      scratch_.y[j][l] = positions[p].y;
      scratch_.z[j][l] = positions[p].z;
      scratch_.inverseMass[j][l] = invMasses[p];
    }
    for (std::uint32_t k = 0; k < rows; ++k) {
      scratch_.rest[k][l] = group.count[lane] == 0 ? 1.0f : restLengths[group.Rest(lane, k)];
    }
  }
  for (std::uint32_t k = 0; k < rows; ++k) {
    scratch_.lambda[k].fill(0.0f);
  }
  std::array<float, kWideLanes> counts{};
  for (int lane = 0; lane < group.lanes; ++lane) {
    counts[static_cast<std::size_t>(lane)] = static_cast<float>(group.count[lane]);
  }
  if (group.lanes == kLanes) {
    IterateFour(scratch_, rows, counts, group.alphaTilde, maxIterations, tolerance);
#if ROPEFALL_HAS_AVX2_BUILD
  } else if (physics::ActiveLaneInstructions() == physics::LaneInstructions::kAvx2) {
    IterateEightAvx2(scratch_, rows, counts, group.alphaTilde, maxIterations, tolerance);
#endif
  } else {
    IterateEight(scratch_, rows, counts, group.alphaTilde, maxIterations, tolerance);
  }
  for (int lane = 0; lane < group.lanes; ++lane) {
    const std::size_t l = static_cast<std::size_t>(lane);
    for (std::uint32_t j = 0; j <= group.count[lane] && group.count[lane] > 0; ++j) {
      positions[group.first[lane] + j] = glm::vec3(scratch_.x[j][l], scratch_.y[j][l], scratch_.z[j][l]);
    }
  }
}

}  // namespace rope
