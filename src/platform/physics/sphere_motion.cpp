/*
 * Opens and closes each substep's motion: integration applies gravity and advances positions, and
 * finishing turns the net displacement into velocity. The `previous` column links the two, so
 * whatever moves a dynamic sphere between the calls ends up in its velocity. Blocks of four go
 * through lanes and the last one to three spheres through the per-sphere functions. Both forms
 * must keep the same arithmetic, because a sphere's index alone decides which one it gets.
 */
#include "physics/sphere_motion.h"

#include "physics/four_vec3.h"

namespace physics {
namespace {

// The comparison sets all bits of a lane for a nonzero flag, so masks combine with ~ and &: flags
// 0, 1, 0, 1 give 0, -1, 0, -1.
MaskLanes FourFlags(const std::uint8_t* flags) {
  return MaskLanes{flags[0], flags[1], flags[2], flags[3]} != MaskLanes{};
}

bool Falls(const SphereArrays& spheres, std::size_t i) {
  return spheres.kinematic[i] == 0 && spheres.useGravity[i] != 0;
}

// A kinematic sphere skips gravity but still travels by its own velocity, less the frozen axes.
void IntegrateOne(SphereArrays& spheres, std::size_t i, const glm::vec3& gravityStep, float h) {
  glm::vec3 velocity = spheres.velocity[i];
  if (Falls(spheres, i)) {
    velocity += gravityStep;
  }
  velocity *= spheres.linearMask[i];
  spheres.velocity[i] = velocity;
  spheres.previous[i] = spheres.position[i];
  spheres.position[i] += velocity * h;
}

// Contacts ignore frozen axes; undo what they did along them.
void FinishOne(SphereArrays& spheres, std::size_t i, float inverseH, float maxSpeed) {
  spheres.position[i] = spheres.previous[i] + (spheres.position[i] - spheres.previous[i]) * spheres.linearMask[i];
  if (spheres.kinematic[i] == 0) {
    // Replaces the integrated velocity; a kinematic sphere keeps its own, uncapped.
    spheres.velocity[i] = LimitSpeed((spheres.position[i] - spheres.previous[i]) * inverseH, maxSpeed);
  }
}

// Of four velocities, those whose bit is set in `tooFast`: rarely any, so one by one.
void LimitSpeedsOf(glm::vec3* four, unsigned tooFast, float maxSpeed) {
  for (unsigned lane = 0; lane < 4; ++lane) {
    // With tooFast = 0b0101, lanes 0 and 2 are limited.
    if ((tooFast >> lane & 1u) != 0) {
      four[lane] = LimitSpeed(four[lane], maxSpeed);
    }
  }
}

}  // namespace

// The four-at-a-time loops read the columns through plain pointers: their stores go through
// memcpy, which may alias anything, so the compilers would otherwise load every column's data
// pointer again after each store.
void IntegrateSpheres(SphereArrays& spheres, const glm::vec3& gravityStep, float h) {
  const FourVec3 gravity = RepeatFour(gravityStep);
  const std::size_t count = spheres.size();
  const std::uint8_t* kinematic = spheres.kinematic.data();
  const std::uint8_t* useGravity = spheres.useGravity.data();
  const glm::vec3* linearMask = spheres.linearMask.data();
  glm::vec3* velocities = spheres.velocity.data();
  glm::vec3* positions = spheres.position.data();
  glm::vec3* previous = spheres.previous.data();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const MaskLanes falls = ~FourFlags(&kinematic[i]) & FourFlags(&useGravity[i]);
    FourVec3 velocity = LoadFour(&velocities[i]);
    velocity = Select(SpreadPerVector(falls), velocity + gravity, velocity);
    velocity = velocity * LoadFour(&linearMask[i]);
    const FourVec3 position = LoadFour(&positions[i]);
    StoreFour(velocity, &velocities[i]);
    // Stores the position loaded before the move, which FinishSpheres measures from.
    StoreFour(position, &previous[i]);
    StoreFour(position + velocity * h, &positions[i]);
  }
  for (; i < count; ++i) {
    IntegrateOne(spheres, i, gravityStep, h);
  }
}

void FinishSpheres(SphereArrays& spheres, float h, float maxSpeed) {
  // Needs h above zero. With h = 1/480, a move of 0.125 becomes a speed of 60.
  const float inverseH = 1.0f / h;
  const std::size_t count = spheres.size();
  const std::uint8_t* kinematic = spheres.kinematic.data();
  const glm::vec3* linearMask = spheres.linearMask.data();
  const glm::vec3* previousPositions = spheres.previous.data();
  glm::vec3* velocities = spheres.velocity.data();
  glm::vec3* positions = spheres.position.data();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const FourVec3 previous = LoadFour(&previousPositions[i]);
    const FourVec3 position = previous + (LoadFour(&positions[i]) - previous) * LoadFour(&linearMask[i]);
    StoreFour(position, &positions[i]);
    const FourVec3 velocity = (position - previous) * inverseH;
    const MaskLanes dynamic = ~FourFlags(&kinematic[i]);
    // Must come before LimitSpeedsOf, which reads the velocities back from the array.
    StoreFour(Select(SpreadPerVector(dynamic), velocity, LoadFour(&velocities[i])), &velocities[i]);
    LimitSpeedsOf(&velocities[i], LaneBits(dynamic & (LengthsSquared(velocity) > maxSpeed * maxSpeed)), maxSpeed);
  }
  for (; i < count; ++i) {
    FinishOne(spheres, i, inverseH, maxSpeed);
  }
}

// Kinematic flags are not consulted here, so every velocity in the span is capped. Ten velocities
// make two blocks, then indices 8 and 9 singly.
void LimitSpeeds(std::span<glm::vec3> velocities, float maxSpeed) {
  std::size_t i = 0;
  for (; i + 4 <= velocities.size(); i += 4) {
    LimitSpeedsOf(&velocities[i], LaneBits(LengthsSquared(LoadFour(&velocities[i])) > maxSpeed * maxSpeed), maxSpeed);
  }
  for (; i < velocities.size(); ++i) {
    velocities[i] = LimitSpeed(velocities[i], maxSpeed);
  }
}

}  // namespace physics
