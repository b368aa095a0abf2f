#include "physics/sphere_motion.h"

#include <cstring>

#include "physics/float_lanes.h"

namespace physics {
namespace {

// Four spheres' vec3s are twelve consecutive floats, three lane registers holding
// x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3. Work that treats every axis alike runs on them as
// they lie; a per-sphere value reaches its three lanes through SpreadSpheres.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vec3s lie as consecutive floats");
struct FourVec3 {
  FloatLanes lanes[3];
};

FourVec3 LoadFour(const glm::vec3* first) {
  FourVec3 four;
  std::memcpy(four.lanes, first, sizeof(four.lanes));
  return four;
}

void StoreFour(const FourVec3& four, glm::vec3* first) { std::memcpy(first, four.lanes, sizeof(four.lanes)); }

FourVec3 operator+(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] + b.lanes[0], a.lanes[1] + b.lanes[1], a.lanes[2] + b.lanes[2]}};
}
FourVec3 operator-(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] - b.lanes[0], a.lanes[1] - b.lanes[1], a.lanes[2] - b.lanes[2]}};
}
FourVec3 operator*(const FourVec3& a, const FourVec3& b) {
  return {{a.lanes[0] * b.lanes[0], a.lanes[1] * b.lanes[1], a.lanes[2] * b.lanes[2]}};
}
FourVec3 operator*(const FourVec3& a, float s) { return {{a.lanes[0] * s, a.lanes[1] * s, a.lanes[2] * s}}; }

struct FourMasks {
  MaskLanes lanes[3];
};

// Lane k of `perSphere` (sphere k of the four) to the three lanes of that sphere.
FourMasks SpreadSpheres(MaskLanes perSphere) {
  return {{__builtin_shufflevector(perSphere, perSphere, 0, 0, 0, 1),
           __builtin_shufflevector(perSphere, perSphere, 1, 1, 2, 2),
           __builtin_shufflevector(perSphere, perSphere, 2, 3, 3, 3)}};
}

FourVec3 Select(const FourMasks& where, const FourVec3& ifTrue, const FourVec3& ifFalse) {
  return {{where.lanes[0] ? ifTrue.lanes[0] : ifFalse.lanes[0], where.lanes[1] ? ifTrue.lanes[1] : ifFalse.lanes[1],
           where.lanes[2] ? ifTrue.lanes[2] : ifFalse.lanes[2]}};
}

// The same vec3 for each of the four spheres.
FourVec3 RepeatFour(const glm::vec3& v) {
  const glm::vec3 four[4] = {v, v, v, v};
  return LoadFour(four);
}

// The squared length of each of the four vectors, added as glm::dot adds them.
FloatLanes LengthsSquared(const FourVec3& v) {
  const FloatLanes& a = v.lanes[0];
  const FloatLanes& b = v.lanes[1];
  const FloatLanes& c = v.lanes[2];
  const FloatLanes x = {a[0], a[3], b[2], c[1]};
  const FloatLanes y = {a[1], b[0], b[3], c[2]};
  const FloatLanes z = {a[2], b[1], c[0], c[3]};
  return x * x + y * y + z * z;
}

MaskLanes FourFlags(const std::uint8_t* flags) {
  return MaskLanes{flags[0], flags[1], flags[2], flags[3]} != MaskLanes{};
}

bool Falls(const SphereArrays& spheres, std::size_t i) {
  return spheres.kinematic[i] == 0 && spheres.useGravity[i] != 0;
}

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
    spheres.velocity[i] = LimitSpeed((spheres.position[i] - spheres.previous[i]) * inverseH, maxSpeed);
  }
}

}  // namespace

void IntegrateSpheres(SphereArrays& spheres, const glm::vec3& gravityStep, float h) {
  const FourVec3 gravity = RepeatFour(gravityStep);
  const std::size_t count = spheres.size();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const MaskLanes falls = ~FourFlags(&spheres.kinematic[i]) & FourFlags(&spheres.useGravity[i]);
    FourVec3 velocity = LoadFour(&spheres.velocity[i]);
    velocity = Select(SpreadSpheres(falls), velocity + gravity, velocity);
    velocity = velocity * LoadFour(&spheres.linearMask[i]);
    const FourVec3 position = LoadFour(&spheres.position[i]);
    StoreFour(velocity, &spheres.velocity[i]);
    StoreFour(position, &spheres.previous[i]);
    StoreFour(position + velocity * h, &spheres.position[i]);
  }
  for (; i < count; ++i) {
    IntegrateOne(spheres, i, gravityStep, h);
  }
}

void FinishSpheres(SphereArrays& spheres, float h, float maxSpeed) {
  const float inverseH = 1.0f / h;
  const std::size_t count = spheres.size();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const FourVec3 previous = LoadFour(&spheres.previous[i]);
    const FourVec3 position = previous + (LoadFour(&spheres.position[i]) - previous) * LoadFour(&spheres.linearMask[i]);
    StoreFour(position, &spheres.position[i]);
    const FourVec3 velocity = (position - previous) * inverseH;
    const MaskLanes dynamic = ~FourFlags(&spheres.kinematic[i]);
    StoreFour(Select(SpreadSpheres(dynamic), velocity, LoadFour(&spheres.velocity[i])), &spheres.velocity[i]);
    // Rarely faster than the limit: those are scaled down one by one, as LimitSpeed does.
    const unsigned tooFast = LaneBits(dynamic & (LengthsSquared(velocity) > maxSpeed * maxSpeed));
    for (unsigned lane = 0; lane < 4; ++lane) {
      if ((tooFast >> lane & 1u) != 0) {
        spheres.velocity[i + lane] = LimitSpeed(spheres.velocity[i + lane], maxSpeed);
      }
    }
  }
  for (; i < count; ++i) {
    FinishOne(spheres, i, inverseH, maxSpeed);
  }
}

}  // namespace physics
