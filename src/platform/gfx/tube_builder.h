#pragma once
// Builds a round tube around a path: one ring of vertices per path point, oriented by
// parallel-transported frames so the tube never twists, with flat caps at both ends.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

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

// What a tube's indices depend on besides the settings: its rings (distinct path points; 0 when
// the tube added nothing) and which way each cap's triangles turn.
struct TubeShape {
  std::size_t rings = 0;
  bool startCapAlongTangent = false;
  bool endCapAlongTangent = false;

  bool operator==(const TubeShape&) const = default;
};

// AppendTube with its working storage (path, frames, the ring's angles) kept between calls, for
// building tubes every frame without allocating.
class TubeBuilder {
 public:
  void Append(std::span<const glm::vec3> path, float radius, const TubeSettings& settings,
              MeshData& mesh);

  // Append in two halves: the vertices, then (now or later, from the shape alone) the indices
  // of a tube whose vertices start at `first`.
  TubeShape AppendVertices(std::span<const glm::vec3> path, float radius, const TubeSettings& settings,
                           std::vector<MeshVertex>& vertices);
  static void AppendIndices(const TubeShape& shape, const TubeSettings& settings, std::uint32_t first,
                            std::vector<std::uint32_t>& indices);

  struct Frame {
    glm::vec3 tangent;
    glm::vec3 normal;
  };

 private:
  void PrepareRing(int sides);

  std::vector<glm::vec3> path_;
  std::vector<glm::vec3> tangents_;
  std::vector<Frame> frames_;
  std::vector<glm::vec2> ring_;  // cosine and sine of each side's angle
  std::vector<glm::vec3> directions_;  // one ring's
};

}  // namespace gfx
