#include "rope/chain_solver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rope {
namespace {

// Elements shorter than this have no reliable direction; they keep the previous one.
constexpr float kMinElementLength = 1e-7f;
// A pivot this small means both ends of an element are immovable: nothing to solve there.
constexpr float kMinPivot = 1e-12f;

}  // namespace

void ChainSolver::Reserve(std::size_t elementCount) {
  if (direction_.size() < elementCount) {
    direction_.resize(elementCount);
    modifiedUpper_.resize(elementCount);
    delta_.resize(elementCount);
    lambda_.resize(elementCount);
  }
}

void ChainSolver::Solve(std::span<glm::vec3> positions, std::span<const float> invMasses, const ChainRun& run,
                        std::span<const float> restLengths, float alphaTilde, int maxIterations, float tolerance) {
  const std::size_t count = run.elementCount;
  if (count == 0) {
    return;
  }
  Reserve(count);
  std::fill_n(lambda_.begin(), count, 0.0f);
  // Always at least one step, so a resting rope is corrected a little every substep instead of
  // drifting to the tolerance and snapping back (visible jitter). Newton converges
  // quadratically: a step taken from within the tolerance leaves a negligible residual.
  for (int iteration = 0; iteration < maxIterations; ++iteration) {
    const float residual = EliminateForward(positions, invMasses, run, restLengths, alphaTilde);
    SubstituteBack(positions, invMasses, run);
    if (residual <= tolerance) {
      break;
    }
  }
}

// Row k of J W J^T + alphaTilde: diagonal w[p] + w[p+1] + alphaTilde, and towards row k - 1
// the coupling -w[p] (n[k-1] . n[k]) through the shared particle p = first + k.
float ChainSolver::EliminateForward(std::span<const glm::vec3> positions, std::span<const float> invMasses,
                                    const ChainRun& run, std::span<const float> restLengths, float alphaTilde) {
  glm::vec3 previousDirection(1.0f, 0.0f, 0.0f);
  float worstResidual = 0.0f;
  float previousInversePivot = 0.0f;
  for (std::size_t k = 0; k < run.elementCount; ++k) {
    const std::size_t p = run.firstParticle + k;
    const glm::vec3 delta = positions[p + 1] - positions[p];
    const float length = glm::length(delta);
    const glm::vec3 direction = length > kMinElementLength ? delta * (1.0f / length) : previousDirection;
    direction_[k] = direction;
    const float diagonal = invMasses[p] + invMasses[p + 1] + alphaTilde;
    const float rest = restLengths[run.firstRest + k];
    const float rhs = -(length - rest) - alphaTilde * lambda_[k];
    worstResidual = std::max(worstResidual, std::fabs(rhs) / std::max(rest, kMinElementLength));
    float pivot = diagonal;
    float reduced = rhs;
    if (k > 0) {
      const float coupling = -invMasses[p] * glm::dot(previousDirection, direction);
      modifiedUpper_[k - 1] = coupling * previousInversePivot;
      pivot -= coupling * modifiedUpper_[k - 1];
      reduced -= coupling * delta_[k - 1];
    }
    previousInversePivot = std::fabs(pivot) < kMinPivot ? 0.0f : 1.0f / pivot;
    delta_[k] = reduced * previousInversePivot;
    previousDirection = direction;
  }
  modifiedUpper_[run.elementCount - 1] = 0.0f;
  return worstResidual;
}

void ChainSolver::SubstituteBack(std::span<glm::vec3> positions, std::span<const float> invMasses, const ChainRun& run) {
  float next = 0.0f;
  for (std::size_t k = run.elementCount; k-- > 0;) {
    const float multiplier = delta_[k] - modifiedUpper_[k] * next;
    next = multiplier;
    const std::size_t p = run.firstParticle + k;
    const glm::vec3 correction = direction_[k] * multiplier;
    positions[p] -= correction * invMasses[p];
    positions[p + 1] += correction * invMasses[p + 1];
    lambda_[k] += multiplier;
  }
}

}  // namespace rope
