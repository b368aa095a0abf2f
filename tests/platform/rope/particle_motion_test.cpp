#include <vector>

#include <gtest/gtest.h>

#include "rope/particle_motion.h"

namespace rope {
namespace {

// Nine particles, every third pinned (inverse mass 0), so pins sit in different lanes of the
// four-at-a-time motion and in the one-by-one rest; the lanes must give the bits of the plain
// per-particle form written out here.
TEST(ParticleMotion, MovesEveryParticleAsOneByOne) {
  constexpr float kH = 1.0f / 480.0f;
  const glm::vec3 gravityStep = glm::vec3(0.0f, -9.81f, 0.0f) * kH;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> velocities;
  std::vector<float> inverseMasses;
  for (int i = 0; i < 9; ++i) {
    positions.push_back({0.1f * static_cast<float>(i), 2.0f - 0.05f * static_cast<float>(i), 0.0f});
    velocities.push_back({0.3f, -0.1f * static_cast<float>(i), 0.02f});
    inverseMasses.push_back(i % 3 == 2 ? 0.0f : 1.0f / (1.0f + static_cast<float>(i)));
  }
  std::vector<glm::vec3> previous(positions.size());
  std::vector<glm::vec3> serialPositions = positions;
  std::vector<glm::vec3> serialVelocities = velocities;
  std::vector<glm::vec3> serialPrevious(positions.size());

  IntegrateParticles(positions, previous, velocities, inverseMasses, gravityStep, kH);
  for (std::size_t i = 0; i < serialPositions.size(); ++i) {
    serialPrevious[i] = serialPositions[i];
    if (inverseMasses[i] > 0.0f) {
      serialVelocities[i] += gravityStep;
      serialPositions[i] += serialVelocities[i] * kH;
    }
  }
  EXPECT_EQ(positions, serialPositions);
  EXPECT_EQ(previous, serialPrevious);
  EXPECT_EQ(velocities, serialVelocities);
  EXPECT_EQ(positions[2], previous[2]);  // a pin in a lane stays put

  constexpr float kScale = 0.99f / kH;
  VelocitiesFromMoves(positions, previous, velocities, kScale);
  for (std::size_t i = 0; i < serialPositions.size(); ++i) {
    serialVelocities[i] = (serialPositions[i] - serialPrevious[i]) * kScale;
  }
  EXPECT_EQ(velocities, serialVelocities);
}

}  // namespace
}  // namespace rope
