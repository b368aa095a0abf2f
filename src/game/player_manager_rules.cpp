// Rope resistance and particle-mass rules of the play controller.
#include <algorithm>

#include "game/player_manager.h"
#include "framework/utility/wrapping_int32.h"
#include "gameplay/ball.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/rope.h"

using vesk::framework::utility::WrappingAdd;
using vesk::framework::utility::WrappingSub;
using vesk::framework::utility::WrappingMul;

namespace vesk::game {

// Leaves the unrounded product in ropeResistance and returns it raised to the next ten. Id 7 with
// an increase value of 5 stores 84 and returns 90; an exact 80 also returns 90.
std::int32_t PlayerManager::CalculateRopeResistanceNewFormula(std::int32_t ropeId) {
  const std::int32_t r = WrappingMul(ropeId, WrappingAdd(ropeId, ropeResistanceIncreaseValue));
  ropeResistance = r;
  return WrappingAdd(WrappingMul(r / 10, 10), 10);
}

// Raises ropeStrength to the power of count by repeated multiplication. A count of 0 or less gives
// 1, which leaves the caller's product unchanged.
std::int32_t PlayerManager::GetMultiplier(std::int32_t count) const {
  std::int32_t multiplier = 1;
  for (std::int32_t i = 0; i < count; ++i) multiplier = WrappingMul(multiplier, ropeStrength);
  return multiplier;
}

std::int32_t PlayerManager::CalculateIncreaseAmount(std::int32_t count, std::int32_t id) const {
  if (count <= 0) return 0;
  // One of count and count + 1 is even, so halving loses nothing. Id 3, amount 4 and count 2 give
  // 72, then 36.
  const std::int32_t product = WrappingMul(WrappingMul(WrappingMul(id, ropeIncreaseAmount), count), WrappingAdd(count, 1));
  return product / 2;
}

std::int32_t PlayerManager::CalculateRopeResistance(std::int32_t id) const {
  const std::int32_t multiplier = GetMultiplier(ropeResistanceMultiplier);
  const std::int32_t increase = CalculateIncreaseAmount(ropeIncreaseMultiplier, id);
  // The square of the id is scaled and the increase added: id 3, multiplier 4 and increase 36 give
  // 72.
  return WrappingAdd(WrappingMul(WrappingMul(id, id), multiplier), increase);
}

std::int32_t PlayerManager::RemainingRopeResistance() const {
  const BallSpawner* spawner = ballSpawner.Get();
  const std::int32_t load = spawner ? spawner->totalBallCountValue : 0;
  // The load counts only while the rope last touched is the current one; otherwise the full
  // resistance is returned. The result may be negative: 40 under a load of 43 gives -3.
  if (_currentRopeIdValue && currentRopeId == *_currentRopeIdValue) return WrappingSub(ropeResistance, load);
  return ropeResistance;
}

void PlayerManager::CalculateParticleMass(float ballCount) {
  if (ballCount > 0.0f) {
    // Falls in a straight line from maxMass at 0 to minMass at 50 and stays there above it; 25
    // lands halfway.
    particleMass = maxMass + std::clamp(ballCount / 50.0f, 0.0f, 1.0f) * (minMass - maxMass);
  } else {
    particleMass = maxMass;
  }
}

void PlayerManager::SetPArticlesInverseMass(rope::SolverComponent*, rope::SimulatedRope* actor) {
  // The actor's own solver is written, whatever solver the caller names.
  if (!actor || !actor->Solver()) return;
  std::span<float> inverseMasses = actor->Solver()->InvMasses();
  for (int index : actor->SolverIndices())
    if (index >= 0 && static_cast<std::size_t>(index) < inverseMasses.size())
      inverseMasses[static_cast<std::size_t>(index)] = particleMass;
}

glm::vec3 PlayerManager::GetTestParticlePositions(rope::SolverComponent* solver, rope::SimulatedRope* actor) {
  // Stays at the origin when there is no solver, no actor or no usable index; otherwise the last
  // valid particle decides the result.
  glm::vec3 last(0.0f);
  if (!solver || !actor) return last;
  std::span<glm::vec4> positions = solver->RenderablePositions();
  std::span<glm::quat> orientations = solver->RenderableOrientations();
  for (int index : actor->SolverIndices()) {
    const auto i = static_cast<std::size_t>(index);
    // The sign is tested on the original index, since the cast turns a negative one into a huge
    // number.
    if (index < 0 || i >= positions.size()) continue;
    last = glm::vec3(positions[i]);
    // Orientations have a bounds check of their own, because their span may be shorter than that
    // of the positions.
    if (i < orientations.size()) orientations[i] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  return last;
}

void PlayerManager::ConstraintParticlePositionZ(glm::vec3) const {}

void PlayerManager::SetBallMass(float mass) {
  BallSpawner* spawner = ballSpawner.Get();
  // Without a spawner there are no balls to reach. Balls that are gone or have no body are passed
  // over.
  if (!spawner) return;
  for (const engine::Ref<Ball>& ball : spawner->balls)
    if (Ball* live = ball.Get())
      if (physics::RigidBody* body = live->Rigidbody()) body->SetMass(mass);
}

void PlayerManager::ResetBallMass() { SetBallMass(0.0f); }

}  // namespace vesk::game
