#pragma once
// Builds a round tube around a path: one ring of vertices per path point, oriented by
// parallel-transported frames so the tube never twists, with flat caps at both ends.
#include <glm/glm.hpp>
#include <span>

#include "gfx/mesh_data.h"

namespace gfx {

struct TubeSettings {
  int sides = 10;       // vertices per ring; at least 3
  bool capEnds = true;  // a torn rope must not show a hollow end
};

// Appends the tube to mesh. Paths with fewer than two distinct points add nothing.
void AppendTube(std::span<const glm::vec3> path, float radius, const TubeSettings& settings,
                MeshData& mesh);

// Vertices AppendTube adds for a path of pathPoints distinct points.
std::size_t TubeVertexCount(std::size_t pathPoints, const TubeSettings& settings);

}  // namespace gfx
