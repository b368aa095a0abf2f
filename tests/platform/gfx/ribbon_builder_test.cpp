/*
 * Feeds straight vertical trails to AppendTrailRibbon and reads the shape back from the mesh it
 * appends to. Each trail point becomes a pair of vertices, so 2i and 2i+1 are the two edges at
 * point i and the distance between them is the ribbon's width there. Points run from oldest to
 * newest, which makes the first pair the thin, clear tail and the last pair the full-width head.
 */
#include "gfx/ribbon_builder.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TrailDesc VerticalTrail(int points) {
  TrailDesc trail;
  for (int i = 0; i < points; ++i)
    trail.points.emplace_back(0.0f, 2.0f - 0.2f * static_cast<float>(i), 0.0f);
  trail.width = 0.4f;
  trail.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
  return trail;
}

TEST(RibbonBuilder, TwoVerticesPerPointAndTwoTrianglesPerSegment) {
  RibbonMesh mesh;
  AppendTrailRibbon(VerticalTrail(6), glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  // Six points give 6 x 2 vertices, and the five gaps between them take two triangles of three
  // indices each.
  EXPECT_EQ(mesh.vertices.size(), 12u);
  EXPECT_EQ(mesh.indices.size(), 5u * 6u);
}

TEST(RibbonBuilder, WidensAndBrightensTowardsTheNewestPoint) {
  RibbonMesh mesh;
  const TrailDesc trail = VerticalTrail(5);
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  const auto width = [&](std::size_t point) {
    return glm::length(mesh.vertices[2 * point + 1].position - mesh.vertices[2 * point].position);
  };
  EXPECT_NEAR(width(0), 0.0f, 1e-6f);
  EXPECT_NEAR(width(4), trail.width, 1e-5f);
  EXPECT_NEAR(mesh.vertices[0].color.a, 0.0f, 1e-6f);
  // Vertex 8 is the first of point 4's pair, the newest of five.
  EXPECT_NEAR(mesh.vertices[8].color.a, trail.color.a, 1e-6f);
  EXPECT_LT(width(1), width(3));
}

TEST(RibbonBuilder, FadesByLengthNotByPointAndIsSoftAcross) {
  // Most points bunched at the newest end: the middle of the path is still half faded.
  TrailDesc trail = VerticalTrail(2);
  // The path is 2 long and point 1 lies 1 along it, so its share is 0.5; counting points would
  // give 1/4. Width follows the share and alpha its square, hence 0.5 and 0.25 below.
  trail.points = {{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, {0.0f, 0.05f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  RibbonMesh mesh;
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  ASSERT_EQ(mesh.vertices.size(), 10u);
  const auto width = [&](std::size_t point) {
    return glm::length(mesh.vertices[2 * point + 1].position - mesh.vertices[2 * point].position);
  };
  EXPECT_NEAR(width(1), 0.5f * trail.width, 1e-5f);  // halfway along
  EXPECT_NEAR(mesh.vertices[2].color.a, 0.25f * trail.color.a, 1e-5f);  // fades faster than it narrows
  EXPECT_FLOAT_EQ(mesh.vertices[2].across, -1.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[3].across, 1.0f);
}

TEST(RibbonBuilder, SpreadsAcrossTheView) {
  // A vertical trail seen along z spreads along x, not towards the camera.
  RibbonMesh mesh;
  AppendTrailRibbon(VerticalTrail(3), glm::vec3(0.0f, 1.0f, -10.0f), mesh);
  // Vertices 4 and 5 are the newest point's pair. The oldest pair has no width, so it would show
  // no direction.
  const glm::vec3 across = mesh.vertices[5].position - mesh.vertices[4].position;
  EXPECT_NEAR(std::abs(across.x), glm::length(across), 1e-4f);
}

TEST(RibbonBuilder, ShortTrailsAddNothing) {
  RibbonMesh mesh;
  TrailDesc trail = VerticalTrail(1);
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  // Two points in one place have no length to fade along and no direction to widen across. The
  // mesh is shared with the one-point case, so the final check covers both.
  trail.points = {{1, 1, 1}, {1, 1, 1}};
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  EXPECT_TRUE(mesh.vertices.empty());
}

}  // namespace
}  // namespace gfx
