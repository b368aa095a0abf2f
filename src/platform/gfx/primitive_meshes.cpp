#include "gfx/primitive_meshes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gfx {
namespace {

constexpr float kMaxEdgeRadius = 0.49f;  // keeps a flat patch on every face
constexpr int kMaxBoxSegments = 32;

// Flips every triangle whose face points towards the origin; exact for convex shapes
// around the origin, so the generators need not get each winding right by hand.
void OrientOutward(MeshData& mesh) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) {
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
  }
}

// One face of the box as a grid: `normal` is the face axis, u and v span it.
void AppendBoxFace(glm::vec3 normal, glm::vec3 u, glm::vec3 v, float edgeRadius, int segments,
                   MeshData& mesh) {
  const std::uint32_t first = mesh.NextIndex();
  const float inner = 0.5f - edgeRadius;
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j <= segments; ++j) {
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) / static_cast<float>(segments) - 0.5f;
      const float b = static_cast<float>(j) / static_cast<float>(segments) - 0.5f;
      const glm::vec3 onCube = 0.5f * normal + a * u + b * v;
      // Rounding: push each point out from the inner box by edgeRadius.
      const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
      const glm::vec3 offset = onCube - core;
      // With no rounding the point lies on the inner box itself: the face normal holds.
      const glm::vec3 direction = glm::dot(offset, offset) > 0.0f ? glm::normalize(offset) : normal;
      mesh.vertices.push_back({core + edgeRadius * direction, direction});
    }
  }
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t p = first + j * row + i;
      mesh.AddTriangle(p, p + 1, p + row);
      mesh.AddTriangle(p + 1, p + row + 1, p + row);
    }
  }
}

}  // namespace

MeshData MakeRoundedBox(float edgeRadius, int segments) {
  const float radius = std::clamp(edgeRadius, 0.0f, kMaxEdgeRadius);
  const int cells = std::clamp(segments, 1, kMaxBoxSegments);
  MeshData mesh;
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const std::array<std::array<glm::vec3, 3>, 6> faces = {
      {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}}};
  for (const auto& face : faces) AppendBoxFace(face[0], face[1], face[2], radius, cells, mesh);
  OrientOutward(mesh);
  return mesh;
}

MeshData MakeQuad() {
  MeshData quad;
  for (glm::vec2 corner : {glm::vec2(-1.0f, -1.0f), glm::vec2(1.0f, -1.0f), glm::vec2(1.0f, 1.0f),
                           glm::vec2(-1.0f, 1.0f)}) {
    quad.vertices.push_back({glm::vec3(corner, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)});
  }
  quad.indices = {0, 2, 1, 0, 3, 2};
  return quad;
}

}  // namespace gfx
