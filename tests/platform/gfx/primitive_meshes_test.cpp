/*
 * Checks the generated meshes by their geometry: extents, normal lengths and triangle winding, not
 * exact vertex lists. Winding is judged by the sign of a cross product over each three consecutive
 * indices.
 */
#include "gfx/primitive_meshes.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// Every face must point away from the origin, as back-face culling expects.
void ExpectOutwardFaces(const MeshData& mesh) {
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    // The cross product is the face normal by winding, and a + b + c points from the origin to the
    // triangle's centre, three times as long, which leaves the sign alone. This works for convex
    // shapes around the origin. A triangle without area gives 0 and fails.
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << i / 3;
  }
}

TEST(RoundedBox, FitsTheUnitCubeWithUnitNormalsFacingOut) {
  const MeshData mesh = MakeRoundedBox(0.2f, 4);
  // Each of the 6 faces has its own grid of 5 by 5 vertices for 4 steps; edges are not shared
  // between faces.
  EXPECT_EQ(mesh.vertices.size(), 6u * 25u);
  for (const MeshVertex& v : mesh.vertices) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(v.position[axis]), 0.5f + 1e-5f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  }
  ExpectOutwardFaces(mesh);
}

TEST(RoundedBox, WithoutRoundingIsASharpCube) {
  const MeshData mesh = MakeRoundedBox(0.0f, 1);
  // With one step per face and no rounding, each vertex is a cube corner, so all three coordinates
  // are 0.5 in size.
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(std::abs(v.position.x), 0.5f, 1e-6f);
    EXPECT_NEAR(std::abs(v.position.y), 0.5f, 1e-6f);
    EXPECT_NEAR(std::abs(v.position.z), 0.5f, 1e-6f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-6f);
  }
}

TEST(Quad, FacesTheCameraSide) {
  const MeshData quad = MakeQuad();
  ASSERT_EQ(quad.indices.size(), 6u);
  for (std::size_t i = 0; i < 6; i += 3) {
    const glm::vec3 a = quad.vertices[quad.indices[i]].position;
    const glm::vec3 b = quad.vertices[quad.indices[i + 1]].position;
    const glm::vec3 c = quad.vertices[quad.indices[i + 2]].position;
    // The winding normal has to point towards negative z, the side the camera looks from.
    EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
  }
}

}  // namespace
}  // namespace gfx
