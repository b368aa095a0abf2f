/*
 * Steps particles in lanes of four and finishes the leftover ones singly. IntegrateParticles
 * stores the start positions in previous, and VelocitiesFromMoves measures each move from them, so
 * previous must stay unchanged between the two.
 */
#include "rope/particle_motion.h"

#include <cstring>

#include "physics/four_vec3.h"

namespace rope {

using physics::FloatLanes;
using physics::FourVec3;
using physics::LoadFour;
using physics::StoreFour;

// The position step uses the velocity that already includes gravity: from rest, with a gravityStep
// of -0.1 and h of 0.01, a particle drops 0.001.
void IntegrateParticles(std::span<glm::vec3> positions, std::span<glm::vec3> previous,
                        std::span<glm::vec3> velocities, std::span<const float> inverseMasses,
                        const glm::vec3& gravityStep, float h) {
  const FourVec3 gravity = physics::RepeatFour(gravityStep);
  std::size_t i = 0;
  // Bounds come from positions alone, so the other spans must be at least as long. Ten particles
  // go as 0-3 and 4-7 here, then 8 and 9 below.
  for (; i + 4 <= positions.size(); i += 4) {
    FloatLanes inverseMass;
    std::memcpy(&inverseMass, &inverseMasses[i], sizeof(inverseMass));
    const physics::FourMasks moves = physics::SpreadPerVector(inverseMass > FloatLanes{});
    const FourVec3 position = LoadFour(&positions[i]);
    const FourVec3 velocity = Select(moves, LoadFour(&velocities[i]) + gravity, LoadFour(&velocities[i]));
    StoreFour(position, &previous[i]);
    StoreFour(velocity, &velocities[i]);
    StoreFour(Select(moves, position + velocity * h, position), &positions[i]);
  }
  for (; i < positions.size(); ++i) {
    previous[i] = positions[i];
    if (inverseMasses[i] > 0.0f) {
      velocities[i] += gravityStep;
      positions[i] += velocities[i] * h;
    }
  }
}

void VelocitiesFromMoves(std::span<const glm::vec3> positions, std::span<const glm::vec3> previous,
                         std::span<glm::vec3> velocities, float scale) {
  std::size_t i = 0;
  for (; i + 4 <= positions.size(); i += 4) {
    StoreFour((LoadFour(&positions[i]) - LoadFour(&previous[i])) * scale, &velocities[i]);
  }
  for (; i < positions.size(); ++i) {
    velocities[i] = (positions[i] - previous[i]) * scale;
  }
}

}  // namespace rope
