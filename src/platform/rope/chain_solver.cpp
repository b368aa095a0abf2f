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
    scratch.directionX.resize(rows);
    scratch.directionY.resize(rows);
    scratch.directionZ.resize(rows);
    scratch.modifiedUpper.resize(rows);
    scratch.delta.resize(rows);
    scratch.lambda.resize(rows);
  }
}

// The rows of a group and its scratch as plain pointers, for the kernels below: their stores go
// through memcpy, which may alias anything, so the compilers would otherwise load every vector's
// data pointer again after each store.
struct Rows {
  explicit Rows(ChainSolver::Scratch& scratch, const ChainSolver::Group& group)
      : x(scratch.x.data()), y(scratch.y.data()), z(scratch.z.data()), directionX(scratch.directionX.data()),
        directionY(scratch.directionY.data()), directionZ(scratch.directionZ.data()),
        modifiedUpper(scratch.modifiedUpper.data()), delta(scratch.delta.data()), lambda(scratch.lambda.data()),
        inverseMass(group.inverseMass.data()), rest(group.rest.data()), count(group.rows),
        counts(group.counts), sharedColorOffset(group.sharedColorOffset), colorOffsets(group.colorOffsets) {}
  ChainSolver::Lanes* x;
  ChainSolver::Lanes* y;
  ChainSolver::Lanes* z;
  ChainSolver::Lanes* directionX;
  ChainSolver::Lanes* directionY;
  ChainSolver::Lanes* directionZ;
  ChainSolver::Lanes* modifiedUpper;
  ChainSolver::Lanes* delta;
  ChainSolver::Lanes* lambda;
  const ChainSolver::Lanes* inverseMass;
  const ChainSolver::Lanes* rest;
  std::uint32_t count;  // rows: elements of the longest run
  ChainSolver::Lanes counts;
  int sharedColorOffset;
  ChainSolver::Lanes colorOffsets;
};

template <class Lanes>
[[gnu::always_inline]] inline Vec3LanesOf<Lanes> LoadParticle(const Rows& rows, std::uint32_t j) {
  return {Load<Lanes>(rows.x[j]), Load<Lanes>(rows.y[j]), Load<Lanes>(rows.z[j])};
}

template <class Lanes>
[[gnu::always_inline]] inline void StoreParticle(const Vec3LanesOf<Lanes>& position, const Rows& rows, std::uint32_t j) {
  Store(position.x, rows.x[j]);
  Store(position.y, rows.y[j]);
  Store(position.z, rows.z[j]);
}

// The bend at particle j of the lanes in `wanted` that bend there (inside their run: 0 < j < its
// element count), one XPBD projection with the multiplier starting from zero. With a rest offset
// of zero the constraint is C = |offset| and the normalisation cancels: lambda * n = -offset /
// denominator, so no square root is needed. Gradients: middle 2/3 n, each neighbour -1/3 n.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBendRow(const Rows& rows, std::uint32_t j, LaneMask<Lanes> wanted,
                                                  Lanes counts, Lanes alphaTilde) {
  using Vec3 = Vec3LanesOf<Lanes>;
  const Vec3 before = LoadParticle<Lanes>(rows, j - 1);
  const Vec3 middle = LoadParticle<Lanes>(rows, j);
  const Vec3 after = LoadParticle<Lanes>(rows, j + 1);
  const Lanes wBefore = Load<Lanes>(rows.inverseMass[j - 1]);
  const Lanes wMiddle = Load<Lanes>(rows.inverseMass[j]);
  const Lanes wAfter = Load<Lanes>(rows.inverseMass[j + 1]);
  const Lanes denominator =
      wMiddle * Broadcast<Lanes>(4.0f / 9.0f) + (wBefore + wAfter) * Broadcast<Lanes>(1.0f / 9.0f) + alphaTilde;
  const LaneMask<Lanes> bends =
      physics::AndNot(wanted & (Broadcast<Lanes>(static_cast<float>(j)) < counts), denominator <= Lanes{});
  const Vec3 step = (middle - (before + middle + after) * Broadcast<Lanes>(1.0f / 3.0f)) *
                    (Broadcast<Lanes>(1.0f) / denominator);
  StoreParticle(physics::Select<Lanes>(bends, middle - step * (wMiddle * Broadcast<Lanes>(2.0f / 3.0f)), middle),
                rows, j);
  StoreParticle(physics::Select<Lanes>(bends, before + step * (wBefore * Broadcast<Lanes>(1.0f / 3.0f)), before),
                rows, j - 1);
  StoreParticle(physics::Select<Lanes>(bends, after + step * (wAfter * Broadcast<Lanes>(1.0f / 3.0f)), after),
                rows, j + 1);
}

// The rows j > 0 with j mod 3 = rowClass, for the lanes in `wanted`.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBendClass(const Rows& rows, std::uint32_t rowClass, LaneMask<Lanes> wanted,
                                                    Lanes counts, Lanes alphaTilde) {
  constexpr std::uint32_t kColors = 3;
  for (std::uint32_t j = rowClass == 0 ? kColors : rowClass; j < rows.count; j += kColors) {
    ProjectBendRow(rows, j, wanted, counts, alphaTilde);
  }
}

// Colour by colour, 0, 1, then 2, so no bend reads a particle another bend of its colour moves.
// Particle j of a lane has the colour (j + its run's colour offset) mod 3, so a lane with offset s
// takes the rows of class (c - s) mod 3 for colour c. Where every lane has the same offset, the
// three colours are three sweeps of every third row. Else the sweeps go through the row classes
// 1, 2, 0, 1, 2, which hold each lane's three in its order (offset 2 the first three, 1 the
// middle three, 0 the last three), each lane bending in its own three.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBends(const Rows& rows, Lanes counts, Lanes alphaTilde) {
  constexpr std::uint32_t kColors = 3;
  if (rows.sharedColorOffset >= 0) {
    const LaneMask<Lanes> all = (counts == counts) | (counts != counts);  // every lane, NaN or not
    for (std::uint32_t color = 0; color < kColors; ++color) {
      const std::uint32_t rowClass = (color + kColors - static_cast<std::uint32_t>(rows.sharedColorOffset)) % kColors;
      ProjectBendClass(rows, rowClass, all, counts, alphaTilde);
    }
    return;
  }
  const Lanes offsets = Load<Lanes>(rows.colorOffsets);
  constexpr std::uint32_t kSweeps = 2 * kColors - 1;
  for (std::uint32_t sweep = 0; sweep < kSweeps; ++sweep) {
    const auto firstOffset = static_cast<float>(2 - static_cast<int>(sweep));  // lanes from this offset...
    const auto lastOffset = static_cast<float>(4 - static_cast<int>(sweep));   // ...to this one bend here
    const LaneMask<Lanes> wanted = (offsets >= Broadcast<Lanes>(firstOffset)) & (offsets <= Broadcast<Lanes>(lastOffset));
    ProjectBendClass(rows, (sweep + 1) % kColors, wanted, counts, alphaTilde);
  }
}

// Row k of J W J^T + alphaTilde has the diagonal w[p] + w[p+1] + alphaTilde and, towards row
// k - 1, the coupling -w[p] (n[k-1] . n[k]) through the shared particle p = first + k. Each row
// is built and eliminated in one pass. Rows past a lane's end, and the rows of a lane that has
// stopped, get no coupling and no solution, so they change nothing. Returns, per lane, whether
// any element's residual began outside the tolerance (relative to its rest length).
template <class Lanes>
[[gnu::always_inline]] inline LaneMask<Lanes> EliminateForward(const Rows& rows, LaneMask<Lanes> active, Lanes counts,
                                                             Lanes alphaTilde, float tolerance) {
  using Vec3 = Vec3LanesOf<Lanes>;
  Vec3 previousDirection{Broadcast<Lanes>(1.0f), Lanes{}, Lanes{}};
  LaneMask<Lanes> outside{};
  Lanes previousInversePivot{};
  for (std::uint32_t k = 0; k < rows.count; ++k) {
    const LaneMask<Lanes> valid = active & (Broadcast<Lanes>(static_cast<float>(k)) < counts);
    const Vec3 delta = Vec3{Load<Lanes>(rows.x[k + 1]), Load<Lanes>(rows.y[k + 1]), Load<Lanes>(rows.z[k + 1])} -
                       Vec3{Load<Lanes>(rows.x[k]), Load<Lanes>(rows.y[k]), Load<Lanes>(rows.z[k])};
    const Lanes w0 = Load<Lanes>(rows.inverseMass[k]);
    const Lanes rest = Load<Lanes>(rows.rest[k]);
    const Lanes length = physics::Sqrt(physics::Dot(delta, delta));
    const Vec3 direction = physics::Select<Lanes>(length > Broadcast<Lanes>(kMinElementLength),
                                                  delta * (Broadcast<Lanes>(1.0f) / length), previousDirection);
    Store(direction.x, rows.directionX[k]);
    Store(direction.y, rows.directionY[k]);
    Store(direction.z, rows.directionZ[k]);
    const Lanes rhs = -(length - rest) - alphaTilde * Load<Lanes>(rows.lambda[k]);
    outside |= valid & (Abs(rhs) > tolerance * physics::Max(rest, Broadcast<Lanes>(kMinElementLength)));
    Lanes pivot = w0 + Load<Lanes>(rows.inverseMass[k + 1]) + alphaTilde;
    Lanes reduced = rhs;
    if (k > 0) {
      const Lanes coupling = valid ? -w0 * physics::Dot(previousDirection, direction) : Lanes{};
      const Lanes upper = coupling * previousInversePivot;
      Store(upper, rows.modifiedUpper[k - 1]);
      pivot -= coupling * upper;
      reduced -= coupling * Load<Lanes>(rows.delta[k - 1]);
    }
    previousInversePivot = Abs(pivot) < Broadcast<Lanes>(kMinPivot) ? Lanes{} : Broadcast<Lanes>(1.0f) / pivot;
    Store(valid ? reduced * previousInversePivot : Lanes{}, rows.delta[k]);
    previousDirection = direction;
  }
  Store(Lanes{}, rows.modifiedUpper[rows.count - 1]);
  return outside;
}

// Back substitution, applying each element's correction as its multiplier is known.
template <class Lanes>
[[gnu::always_inline]] inline void SubstituteBack(const Rows& rows) {
  Lanes next{};
  for (std::uint32_t k = rows.count; k-- > 0;) {
    const Lanes multiplier = Load<Lanes>(rows.delta[k]) - Load<Lanes>(rows.modifiedUpper[k]) * next;
    next = multiplier;
    Store(Load<Lanes>(rows.lambda[k]) + multiplier, rows.lambda[k]);
    const Vec3LanesOf<Lanes> correction = Vec3LanesOf<Lanes>{Load<Lanes>(rows.directionX[k]),
                                                             Load<Lanes>(rows.directionY[k]),
                                                             Load<Lanes>(rows.directionZ[k])} *
                                          multiplier;
    const Lanes w0 = Load<Lanes>(rows.inverseMass[k]);
    const Lanes w1 = Load<Lanes>(rows.inverseMass[k + 1]);
    Store(Load<Lanes>(rows.x[k]) - correction.x * w0, rows.x[k]);
    Store(Load<Lanes>(rows.y[k]) - correction.y * w0, rows.y[k]);
    Store(Load<Lanes>(rows.z[k]) - correction.z * w0, rows.z[k]);
    Store(Load<Lanes>(rows.x[k + 1]) + correction.x * w1, rows.x[k + 1]);
    Store(Load<Lanes>(rows.y[k + 1]) + correction.y * w1, rows.y[k + 1]);
    Store(Load<Lanes>(rows.z[k + 1]) + correction.z * w1, rows.z[k + 1]);
  }
}

// The bends, then the Newton steps, of a group whose particles are in the scratch, each lane
// stopping after the step that began within the tolerance.
template <class Lanes>
[[gnu::always_inline]] inline void IterateGroup(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                                const ChainSolver::Lanes& stretchAlphaTildes,
                                                const ChainSolver::Lanes& bendAlphaTildes, int maxIterations,
                                                float tolerance) {
  const Rows rows(scratch, group);
  const Lanes laneCounts = Load<Lanes>(rows.counts);
  ProjectBends(rows, laneCounts, Load<Lanes>(bendAlphaTildes));
  const Lanes alphaTilde = Load<Lanes>(stretchAlphaTildes);
  LaneMask<Lanes> active = laneCounts > Broadcast<Lanes>(0.0f);
  for (int iteration = 0; iteration < maxIterations && physics::LaneBits(active) != 0; ++iteration) {
    const LaneMask<Lanes> beganOutside = EliminateForward(rows, active, laneCounts, alphaTilde, tolerance);
    SubstituteBack<Lanes>(rows);
    active &= beganOutside;
  }
}

void IterateFour(ChainSolver::Scratch& scratch, const ChainSolver::Group& group, const ChainSolver::Lanes& stretch,
                 const ChainSolver::Lanes& bend, int maxIterations, float tolerance) {
  IterateGroup<FloatLanes>(scratch, group, stretch, bend, maxIterations, tolerance);
}

void IterateEight(ChainSolver::Scratch& scratch, const ChainSolver::Group& group, const ChainSolver::Lanes& stretch,
                  const ChainSolver::Lanes& bend, int maxIterations, float tolerance) {
  IterateGroup<WideFloatLanes>(scratch, group, stretch, bend, maxIterations, tolerance);
}

#if ROPEFALL_HAS_AVX2_BUILD
ROPEFALL_AVX2 void IterateEightAvx2(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                    const ChainSolver::Lanes& stretch, const ChainSolver::Lanes& bend,
                                    int maxIterations, float tolerance) {
  IterateGroup<WideFloatLanes>(scratch, group, stretch, bend, maxIterations, tolerance);
}
#endif

// The group's lane `lane` takes the run, its rows past the run's end holding its last particle and
// rest length.
void LayOutLane(ChainSolver::Group& group, int lane, const ChainRun& run, std::span<const float> invMasses,
                std::span<const float> restLengths) {
  const std::size_t l = static_cast<std::size_t>(lane);
  group.counts[l] = static_cast<float>(run.elementCount);
  group.colorOffsets[l] = static_cast<float>(run.colorOffset % 3);
  for (std::uint32_t j = 0; j <= group.rows; ++j) {
    const std::uint32_t p = run.firstParticle + std::min(j, run.elementCount);
    group.particle[j][l] = p;
    group.inverseMass[j][l] = invMasses[p];
  }
  for (std::uint32_t k = 0; k < group.rows; ++k) {
    group.rest[k][l] = run.elementCount == 0 ? 1.0f : restLengths[run.firstRest + std::min(k + 1, run.elementCount) - 1];
  }
}

// A lane without a run: no elements, pinned at particle 0.
void LayOutEmptyLane(ChainSolver::Group& group, int lane) {
  const std::size_t l = static_cast<std::size_t>(lane);
  group.counts[l] = 0.0f;
  group.colorOffsets[l] = 0.0f;
  for (std::uint32_t j = 0; j <= group.rows; ++j) {
    group.particle[j][l] = 0;
    group.inverseMass[j][l] = 0.0f;
  }
  for (std::uint32_t k = 0; k < group.rows; ++k) {
    group.rest[k][l] = 1.0f;
  }
}

}  // namespace

void ChainSolver::Prepare(std::span<const float> invMasses, std::span<const ChainRun> runs,
                          std::span<const float> restLengths) {
  groupCount_ = 0;
  for (std::size_t start = 0; start < runs.size();) {
    if (groupCount_ == groups_.size()) {
      groups_.emplace_back();
    }
    Group& group = groups_[groupCount_++];
    const int lanes = runs.size() - start > static_cast<std::size_t>(kLanes) ? kWideLanes : kLanes;
    const std::size_t end = std::min(runs.size(), start + static_cast<std::size_t>(lanes));
    const std::span<const ChainRun> own = runs.subspan(start, end - start);
    group.lanes = lanes;
    group.rows = 0;
    group.sharedColorOffset = static_cast<int>(own.front().colorOffset % 3);
    for (const ChainRun& run : own) {
      group.rows = std::max(group.rows, run.elementCount);
      if (static_cast<int>(run.colorOffset % 3) != group.sharedColorOffset) {
        group.sharedColorOffset = -1;
      }
    }
    group.particle.resize(group.rows + 1);
    group.inverseMass.resize(group.rows + 1);
    group.rest.resize(group.rows);
    for (int lane = 0; lane < kWideLanes; ++lane) {
      const std::size_t i = start + static_cast<std::size_t>(lane);
      group.run[static_cast<std::size_t>(lane)] = static_cast<std::uint32_t>(i);
      if (i < end) {
        LayOutLane(group, lane, runs[i], invMasses, restLengths);
      } else {
        LayOutEmptyLane(group, lane);
      }
    }
    start = end;
  }
}

void ChainSolver::Solve(std::span<glm::vec3> positions, std::span<const float> stretchAlphaTildes,
                        std::span<const float> bendAlphaTildes, int maxIterations, float tolerance) {
  for (std::size_t g = 0; g < groupCount_; ++g) {
    SolveGroup(positions, groups_[g], stretchAlphaTildes, bendAlphaTildes, maxIterations, tolerance);
  }
}

// The group's particles are first copied lane by lane (particle j of every lane side by side), so
// the steps read and write whole registers.
void ChainSolver::SolveGroup(std::span<glm::vec3> positions, const Group& group,
                             std::span<const float> stretchAlphaTildes, std::span<const float> bendAlphaTildes,
                             int maxIterations, float tolerance) {
  const std::uint32_t rows = group.rows;
  if (rows == 0) {
    return;
  }
  Reserve(scratch_, rows);
  for (std::uint32_t j = 0; j <= rows; ++j) {
    for (int lane = 0; lane < group.lanes; ++lane) {
      const std::size_t l = static_cast<std::size_t>(lane);
      const glm::vec3& position = positions[group.particle[j][l]];
      scratch_.x[j][l] = position.x;
      scratch_.y[j][l] = position.y;
      scratch_.z[j][l] = position.z;
    }
  }
  for (std::uint32_t k = 0; k < rows; ++k) {
    scratch_.lambda[k].fill(0.0f);
  }
  Lanes stretch{};
  Lanes bend{};
  for (int lane = 0; lane < group.lanes; ++lane) {
    const std::size_t l = static_cast<std::size_t>(lane);
    if (group.counts[l] > 0.0f) {
      stretch[l] = stretchAlphaTildes[group.run[l]];
      bend[l] = bendAlphaTildes[group.run[l]];
    }
  }
  if (group.lanes == kLanes) {
    IterateFour(scratch_, group, stretch, bend, maxIterations, tolerance);
#if ROPEFALL_HAS_AVX2_BUILD
  } else if (physics::ActiveLaneInstructions() == physics::LaneInstructions::kAvx2) {
    IterateEightAvx2(scratch_, group, stretch, bend, maxIterations, tolerance);
#endif
  } else {
    IterateEight(scratch_, group, stretch, bend, maxIterations, tolerance);
  }
  for (int lane = 0; lane < group.lanes; ++lane) {
    const std::size_t l = static_cast<std::size_t>(lane);
    const auto count = static_cast<std::uint32_t>(group.counts[l]);
    for (std::uint32_t j = 0; j <= count && count > 0; ++j) {
      positions[group.particle[j][l]] = glm::vec3(scratch_.x[j][l], scratch_.y[j][l], scratch_.z[j][l]);
    }
  }
}

}  // namespace rope
