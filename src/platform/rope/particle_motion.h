#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace rope {

// The particles' own motion in a substep, four at a time; each particle gets the same bits as
// from the plain per-particle form.

// previous = position; a particle that moves (inverse mass above 0) also gains gravityStep
// (gravity times h) and steps by its velocity for h.
void IntegrateParticles(std::span<glm::vec3> positions, std::span<glm::vec3> previous,
                        std::span<glm::vec3> velocities, std::span<const float> inverseMasses,
                        const glm::vec3& gravityStep, float h);
// Each velocity from the particle's move this substep: (position - previous) * scale.
void VelocitiesFromMoves(std::span<const glm::vec3> positions, std::span<const glm::vec3> previous,
                         std::span<glm::vec3> velocities, float scale);

}  // namespace rope
