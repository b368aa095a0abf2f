#include "rope/chain_solver.h"

#include <algorithm>

#include "physics/float_lanes.h"

namespace rope {
namespace {

using physics::Abs;
using physics::Broadcast;
using physics::FloatLanes;
using physics::Load;
using physics::MaskLanes;
using physics::Store;
using physics::Vec3Lanes;

static_assert(ChainSolver::kLanes == physics::kLaneCount, "a group fills one set of lanes");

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
MaskLanes EliminateForward(ChainSolver::Scratch& scratch, std::uint32_t rows, MaskLanes active, FloatLanes counts,
                           FloatLanes alphaTilde, float tolerance) {
  Vec3Lanes previousDirection{Broadcast<FloatLanes>(1.0f), FloatLanes{}, FloatLanes{}};
  MaskLanes outside{};
  FloatLanes previousInversePivot{};
  for (std::uint32_t k = 0; k < rows; ++k) {
    const MaskLanes valid = active & (Broadcast<FloatLanes>(static_cast<float>(k)) < counts);
    const Vec3Lanes delta = Vec3Lanes{Load(scratch.x[k + 1]), Load(scratch.y[k + 1]), Load(scratch.z[k + 1])} -
                            Vec3Lanes{Load(scratch.x[k]), Load(scratch.y[k]), Load(scratch.z[k])};
    const FloatLanes w0 = Load(scratch.inverseMass[k]);
    const FloatLanes rest = Load(scratch.rest[k]);
    const FloatLanes length = physics::Sqrt(physics::Dot(delta, delta));
    const Vec3Lanes direction = physics::Select(length > Broadcast<FloatLanes>(kMinElementLength),
                                                delta * (Broadcast<FloatLanes>(1.0f) / length), previousDirection);
    Store(direction.x, scratch.directionX[k]);
    Store(direction.y, scratch.directionY[k]);
    Store(direction.z, scratch.directionZ[k]);
    const FloatLanes rhs = -(length - rest) - alphaTilde * Load(scratch.lambda[k]);
    outside |= valid & (Abs(rhs) > tolerance * physics::Max(rest, Broadcast<FloatLanes>(kMinElementLength)));
    FloatLanes pivot = w0 + Load(scratch.inverseMass[k + 1]) + alphaTilde;
    FloatLanes reduced = rhs;
    if (k > 0) {
      const FloatLanes coupling = valid ? -w0 * physics::Dot(previousDirection, direction) : FloatLanes{};
      const FloatLanes upper = coupling * previousInversePivot;
      Store(upper, scratch.modifiedUpper[k - 1]);
      pivot -= coupling * upper;
      reduced -= coupling * Load(scratch.delta[k - 1]);
    }
    previousInversePivot =
        Abs(pivot) < Broadcast<FloatLanes>(kMinPivot) ? FloatLanes{} : Broadcast<FloatLanes>(1.0f) / pivot;
    Store(valid ? reduced * previousInversePivot : FloatLanes{}, scratch.delta[k]);
    previousDirection = direction;
  }
  Store(FloatLanes{}, scratch.modifiedUpper[rows - 1]);
  return outside;
}

// Back substitution, applying each element's correction as its multiplier is known.
void SubstituteBack(ChainSolver::Scratch& scratch, std::uint32_t rows) {
  FloatLanes next{};
  for (std::uint32_t k = rows; k-- > 0;) {
    const FloatLanes multiplier = Load(scratch.delta[k]) - Load(scratch.modifiedUpper[k]) * next;
    next = multiplier;
    Store(Load(scratch.lambda[k]) + multiplier, scratch.lambda[k]);
    const Vec3Lanes correction =
        Vec3Lanes{Load(scratch.directionX[k]), Load(scratch.directionY[k]), Load(scratch.directionZ[k])} * multiplier;
    const FloatLanes w0 = Load(scratch.inverseMass[k]);
    const FloatLanes w1 = Load(scratch.inverseMass[k + 1]);
    Store(Load(scratch.x[k]) - correction.x * w0, scratch.x[k]);
    Store(Load(scratch.y[k]) - correction.y * w0, scratch.y[k]);
    Store(Load(scratch.z[k]) - correction.z * w0, scratch.z[k]);
    Store(Load(scratch.x[k + 1]) + correction.x * w1, scratch.x[k + 1]);
    Store(Load(scratch.y[k + 1]) + correction.y * w1, scratch.y[k + 1]);
    Store(Load(scratch.z[k + 1]) + correction.z * w1, scratch.z[k + 1]);
  }
}

}  // namespace

// Up to kLanes runs, one per lane; a lane without a run has no elements.
struct ChainSolver::Group {
  std::uint32_t first[kLanes]{};
  std::uint32_t count[kLanes]{};
  std::uint32_t firstRest[kLanes]{};
  std::array<float, kLanes> alphaTilde{};
  std::uint32_t longest = 0;

  // The lane's particle j and the rest length of its element k, held at its last one past its
  // end so reads stay in range (a lane without a run reads its first particle and rest 1).
  std::uint32_t Particle(int lane, std::uint32_t j) const { return first[lane] + std::min(j, count[lane]); }
  std::uint32_t Rest(int lane, std::uint32_t k) const { return firstRest[lane] + std::min(k + 1, count[lane]) - 1; }
};

void ChainSolver::Solve(std::span<glm::vec3> positions, std::span<const float> invMasses,
                        std::span<const ChainRun> runs, std::span<const float> restLengths,
                        std::span<const float> alphaTildes, int maxIterations, float tolerance) {
  for (std::size_t start = 0; start < runs.size(); start += kLanes) {
    Group group;
    for (int lane = 0; lane < kLanes && start + static_cast<std::size_t>(lane) < runs.size(); ++lane) {
      const std::size_t i = start + static_cast<std::size_t>(lane);
      group.first[lane] = runs[i].firstParticle;
      group.count[lane] = runs[i].elementCount;
      group.firstRest[lane] = runs[i].firstRest;
      group.alphaTilde[lane] = alphaTildes[i];
      group.longest = std::max(group.longest, runs[i].elementCount);
    }
    SolveGroup(positions, invMasses, group, restLengths, maxIterations, tolerance);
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
  for (int lane = 0; lane < kLanes; ++lane) {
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
    Store(FloatLanes{}, scratch_.lambda[k]);
  }
  FloatLanes counts;
  for (int lane = 0; lane < kLanes; ++lane) {
    counts[lane] = static_cast<float>(group.count[lane]);
  }
  const FloatLanes alphaTilde = Load(group.alphaTilde);
  MaskLanes active = counts > Broadcast<FloatLanes>(0.0f);
  for (int iteration = 0; iteration < maxIterations && physics::LaneBits(active) != 0; ++iteration) {
    const MaskLanes beganOutside = EliminateForward(scratch_, rows, active, counts, alphaTilde, tolerance);
    SubstituteBack(scratch_, rows);
    active &= beganOutside;
  }
  for (int lane = 0; lane < kLanes; ++lane) {
    const std::size_t l = static_cast<std::size_t>(lane);
    for (std::uint32_t j = 0; j <= group.count[lane] && group.count[lane] > 0; ++j) {
      positions[group.first[lane] + j] = glm::vec3(scratch_.x[j][l], scratch_.y[j][l], scratch_.z[j][l]);
    }
  }
}

}  // namespace rope
