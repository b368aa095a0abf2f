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

template <class Lanes>
[[gnu::always_inline]] inline Vec3LanesOf<Lanes> LoadParticle(const ChainSolver::Scratch& scratch, std::uint32_t j) {
  return {Load<Lanes>(scratch.x[j]), Load<Lanes>(scratch.y[j]), Load<Lanes>(scratch.z[j])};
}

template <class Lanes>
[[gnu::always_inline]] inline void StoreParticle(const Vec3LanesOf<Lanes>& position, ChainSolver::Scratch& scratch,
                                                 std::uint32_t j) {
  Store(position.x, scratch.x[j]);
  Store(position.y, scratch.y[j]);
  Store(position.z, scratch.z[j]);
}

// The bend at particle j of the lanes in `wanted` that bend there (inside their run: 0 < j < its
// element count), one XPBD projection with the multiplier starting from zero. With a rest offset
// of zero the constraint is C = |offset| and the normalisation cancels: lambda * n = -offset /
// denominator, so no square root is needed. Gradients: middle 2/3 n, each neighbour -1/3 n.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBendRow(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                                  std::uint32_t j, LaneMask<Lanes> wanted, Lanes counts,
                                                  Lanes alphaTilde) {
  using Vec3 = Vec3LanesOf<Lanes>;
  const Vec3 before = LoadParticle<Lanes>(scratch, j - 1);
  const Vec3 middle = LoadParticle<Lanes>(scratch, j);
  const Vec3 after = LoadParticle<Lanes>(scratch, j + 1);
  const Lanes wBefore = Load<Lanes>(group.inverseMass[j - 1]);
  const Lanes wMiddle = Load<Lanes>(group.inverseMass[j]);
  const Lanes wAfter = Load<Lanes>(group.inverseMass[j + 1]);
  const Lanes denominator =
      wMiddle * Broadcast<Lanes>(4.0f / 9.0f) + (wBefore + wAfter) * Broadcast<Lanes>(1.0f / 9.0f) + alphaTilde;
  const LaneMask<Lanes> bends =
      physics::AndNot(wanted & (Broadcast<Lanes>(static_cast<float>(j)) < counts), denominator <= Lanes{});
  const Vec3 step = (middle - (before + middle + after) * Broadcast<Lanes>(1.0f / 3.0f)) *
                    (Broadcast<Lanes>(1.0f) / denominator);
  StoreParticle(physics::Select<Lanes>(bends, middle - step * (wMiddle * Broadcast<Lanes>(2.0f / 3.0f)), middle),
                scratch, j);
  StoreParticle(physics::Select<Lanes>(bends, before + step * (wBefore * Broadcast<Lanes>(1.0f / 3.0f)), before),
                scratch, j - 1);
  StoreParticle(physics::Select<Lanes>(bends, after + step * (wAfter * Broadcast<Lanes>(1.0f / 3.0f)), after),
                scratch, j + 1);
}

// The rows j > 0 with j mod 3 = rowClass, for the lanes in `wanted`.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBendClass(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                                    std::uint32_t rowClass, LaneMask<Lanes> wanted, Lanes counts,
                                                    Lanes alphaTilde) {
  constexpr std::uint32_t kColors = 3;
  for (std::uint32_t j = rowClass == 0 ? kColors : rowClass; j < group.rows; j += kColors) {
    ProjectBendRow(scratch, group, j, wanted, counts, alphaTilde);
  }
}

// Colour by colour, 0, 1, then 2, so no bend reads a particle another bend of its colour moves.
// Particle j of a lane has the colour (j + its run's colour offset) mod 3, so a lane with offset s
// takes the rows of class (c - s) mod 3 for colour c. Where every lane has the same offset, the
// three colours are three sweeps of every third row. Else the sweeps go through the row classes
// 1, 2, 0, 1, 2, which hold each lane's three in its order (offset 2 the first three, 1 the
// middle three, 0 the last three), each lane bending in its own three.
template <class Lanes>
[[gnu::always_inline]] inline void ProjectBends(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                                Lanes counts, Lanes alphaTilde) {
  constexpr std::uint32_t kColors = 3;
  if (group.sharedColorOffset >= 0) {
    const LaneMask<Lanes> all = (counts == counts) | (counts != counts);  // every lane, NaN or not
    for (std::uint32_t color = 0; color < kColors; ++color) {
      const std::uint32_t rowClass = (color + kColors - static_cast<std::uint32_t>(group.sharedColorOffset)) % kColors;
      ProjectBendClass(scratch, group, rowClass, all, counts, alphaTilde);
    }
    return;
  }
  const Lanes offsets = Load<Lanes>(group.colorOffsets);
  constexpr std::uint32_t kSweeps = 2 * kColors - 1;
  for (std::uint32_t sweep = 0; sweep < kSweeps; ++sweep) {
    const auto firstOffset = static_cast<float>(2 - static_cast<int>(sweep));  // lanes from this offset...
    const auto lastOffset = static_cast<float>(4 - static_cast<int>(sweep));   // ...to this one bend here
    const LaneMask<Lanes> wanted = (offsets >= Broadcast<Lanes>(firstOffset)) & (offsets <= Broadcast<Lanes>(lastOffset));
    ProjectBendClass(scratch, group, (sweep + 1) % kColors, wanted, counts, alphaTilde);
  }
}

// Row k of J W J^T + alphaTilde has the diagonal w[p] + w[p+1] + alphaTilde and, towards row
// k - 1, the coupling -w[p] (n[k-1] . n[k]) through the shared particle p = first + k. Each row
// is built and eliminated in one pass. Rows past a lane's end, and the rows of a lane that has
// stopped, get no coupling and no solution, so they change nothing. Returns, per lane, whether
// any element's residual began outside the tolerance (relative to its rest length).
template <class Lanes>
[[gnu::always_inline]] inline LaneMask<Lanes> EliminateForward(ChainSolver::Scratch& scratch,
                                                             const ChainSolver::Group& group, LaneMask<Lanes> active,
                                                             Lanes counts, Lanes alphaTilde, float tolerance) {
  const std::uint32_t rows = group.rows;
  using Vec3 = Vec3LanesOf<Lanes>;
  Vec3 previousDirection{Broadcast<Lanes>(1.0f), Lanes{}, Lanes{}};
  LaneMask<Lanes> outside{};
  Lanes previousInversePivot{};
  for (std::uint32_t k = 0; k < rows; ++k) {
    const LaneMask<Lanes> valid = active & (Broadcast<Lanes>(static_cast<float>(k)) < counts);
    const Vec3 delta = Vec3{Load<Lanes>(scratch.x[k + 1]), Load<Lanes>(scratch.y[k + 1]), Load<Lanes>(scratch.z[k + 1])} -
                       Vec3{Load<Lanes>(scratch.x[k]), Load<Lanes>(scratch.y[k]), Load<Lanes>(scratch.z[k])};
    const Lanes w0 = Load<Lanes>(group.inverseMass[k]);
    const Lanes rest = Load<Lanes>(group.rest[k]);
    const Lanes length = physics::Sqrt(physics::Dot(delta, delta));
    const Vec3 direction = physics::Select<Lanes>(length > Broadcast<Lanes>(kMinElementLength),
                                                  delta * (Broadcast<Lanes>(1.0f) / length), previousDirection);
    Store(direction.x, scratch.directionX[k]);
    Store(direction.y, scratch.directionY[k]);
    Store(direction.z, scratch.directionZ[k]);
    const Lanes rhs = -(length - rest) - alphaTilde * Load<Lanes>(scratch.lambda[k]);
    outside |= valid & (Abs(rhs) > tolerance * physics::Max(rest, Broadcast<Lanes>(kMinElementLength)));
    Lanes pivot = w0 + Load<Lanes>(group.inverseMass[k + 1]) + alphaTilde;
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
[[gnu::always_inline]] inline void SubstituteBack(ChainSolver::Scratch& scratch, const ChainSolver::Group& group) {
  Lanes next{};
  for (std::uint32_t k = group.rows; k-- > 0;) {
    const Lanes multiplier = Load<Lanes>(scratch.delta[k]) - Load<Lanes>(scratch.modifiedUpper[k]) * next;
    next = multiplier;
    Store(Load<Lanes>(scratch.lambda[k]) + multiplier, scratch.lambda[k]);
    const Vec3LanesOf<Lanes> correction = Vec3LanesOf<Lanes>{Load<Lanes>(scratch.directionX[k]),
                                                             Load<Lanes>(scratch.directionY[k]),
                                                             Load<Lanes>(scratch.directionZ[k])} *
                                          multiplier;
    const Lanes w0 = Load<Lanes>(group.inverseMass[k]);
    const Lanes w1 = Load<Lanes>(group.inverseMass[k + 1]);
    Store(Load<Lanes>(scratch.x[k]) - correction.x * w0, scratch.x[k]);
    Store(Load<Lanes>(scratch.y[k]) - correction.y * w0, scratch.y[k]);
    Store(Load<Lanes>(scratch.z[k]) - correction.z * w0, scratch.z[k]);
    Store(Load<Lanes>(scratch.x[k + 1]) + correction.x * w1, scratch.x[k + 1]);
    Store(Load<Lanes>(scratch.y[k + 1]) + correction.y * w1, scratch.y[k + 1]);
    Store(Load<Lanes>(scratch.z[k + 1]) + correction.z * w1, scratch.z[k + 1]);
  }
}

// The bends, then the Newton steps, of a group whose particles are in the scratch, each lane
// stopping after the step that began within the tolerance.
template <class Lanes>
[[gnu::always_inline]] inline void IterateGroup(ChainSolver::Scratch& scratch, const ChainSolver::Group& group,
                                                const ChainSolver::Lanes& stretchAlphaTildes,
                                                const ChainSolver::Lanes& bendAlphaTildes, int maxIterations,
                                                float tolerance) {
  const Lanes laneCounts = Load<Lanes>(group.counts);
  ProjectBends(scratch, group, laneCounts, Load<Lanes>(bendAlphaTildes));
  const Lanes alphaTilde = Load<Lanes>(stretchAlphaTildes);
  LaneMask<Lanes> active = laneCounts > Broadcast<Lanes>(0.0f);
  for (int iteration = 0; iteration < maxIterations && physics::LaneBits(active) != 0; ++iteration) {
    const LaneMask<Lanes> beganOutside = EliminateForward(scratch, group, active, laneCounts, alphaTilde, tolerance);
    SubstituteBack<Lanes>(scratch, group);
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
