#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "physics/sphere_arrays.h"

namespace physics {

// The per-substep motion of every sphere, four at a time (see sphere_motion.cpp); each sphere
// gets the same bits as from the plain per-sphere form.

// Gravity (gravityStep = gravity times h) for the dynamic spheres that use it, the frozen axes
// zeroed, then a step of h: `previous` is the position before it.
void IntegrateSpheres(SphereArrays& spheres, const glm::vec3& gravityStep, float h);
// After the solves: undoes what they did along frozen axes, and gives each dynamic sphere the
// velocity of its move this substep, limited to maxSpeed.
void FinishSpheres(SphereArrays& spheres, float h, float maxSpeed);
// LimitSpeed on every velocity, four at a time.
void LimitSpeeds(std::span<glm::vec3> velocities, float maxSpeed);

}  // namespace physics
