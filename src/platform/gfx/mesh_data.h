#pragma once
// Triangle meshes built on the CPU. Triangles wind so that (b - a) x (c - a) points out of
// the surface; seen through the scene's left-handed camera such faces turn clockwise.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace gfx {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 0.0f, 1.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  std::uint32_t NextIndex() const { return static_cast<std::uint32_t>(vertices.size()); }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
  }
};

}  // namespace gfx
