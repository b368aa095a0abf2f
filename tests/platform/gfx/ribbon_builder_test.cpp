/*
 * Builds short trails by hand and checks the ribbon mesh that AppendTrailRibbon makes of them for
 * a given camera position. Points run from oldest to newest, and point i owns vertices 2i and 2i +
 * 1, one on each side of the path. Calls add to the same mesh, so a later trail must offset its
 * indices by the vertices already there.
 */
#include "gfx/ribbon_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gfx {
namespace {

TrailDesc VerticalTrail(int points) {
  TrailDesc trail;
  // Goes down 0.2 per point from y = 2, so three points lie at 2.0, 1.8 and 1.6, the last being
  // the newest.
  for (int i = 0; i < points; ++i)
    trail.points.emplace_back(0.0f, 2.0f - 0.2f * static_cast<float>(i), 0.0f);
  trail.width = 0.4f;
  trail.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
  return trail;
}

TEST(RibbonBuilder, TwoVerticesPerPointAndTwoTrianglesPerSegment) {
  RibbonMesh mesh;
  AppendTrailRibbon(VerticalTrail(6), glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  EXPECT_EQ(mesh.vertices.size(), 12u);
  EXPECT_EQ(mesh.indices.size(), 5u * 6u);
}

TEST(RibbonBuilder, ASecondTrailFollowsTheFirstAndIndexesItsOwnVertices) {
  RibbonMesh mesh;
  const glm::vec3 camera(0.0f, 0.0f, -10.0f);
  AppendTrailRibbon(VerticalTrail(3), camera, mesh);
  const RibbonMesh first = mesh;
  TrailDesc second = VerticalTrail(4);
  for (glm::vec3& point : second.points) point.x += 5.0f;
  AppendTrailRibbon(second, camera, mesh);
  ASSERT_EQ(mesh.vertices.size(), 6u + 8u);
  ASSERT_EQ(mesh.indices.size(), 2u * 6u + 3u * 6u);
  for (std::size_t i = 0; i < first.vertices.size(); ++i)
    EXPECT_EQ(mesh.vertices[i].position, first.vertices[i].position) << i;
  EXPECT_TRUE(std::equal(first.indices.begin(), first.indices.end(), mesh.indices.begin()));
  // Vertex 6 belongs to the second trail's oldest point, where the ribbon has no width yet, so it
  // lies on the path itself at x = 5.
  EXPECT_NEAR(mesh.vertices[6].position.x, 5.0f, 1e-5f);
  for (std::size_t i = first.indices.size(); i < mesh.indices.size(); ++i) {
    // The first trail's three points take vertices 0 to 5, the second's four take 6 to 13.
    EXPECT_GE(mesh.indices[i], 6u) << i;
    EXPECT_LT(mesh.indices[i], 14u) << i;
  }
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
  EXPECT_NEAR(mesh.vertices[8].color.a, trail.color.a, 1e-6f);
  EXPECT_LT(width(1), width(3));
}

TEST(RibbonBuilder, FadesByLengthNotByPointAndIsSoftAcross) {
  // Most points bunched at the newest end: the middle of the path is still half faded.
  TrailDesc trail = VerticalTrail(2);
  // The path is 2 long and the second point lies 1 along it, so it counts as halfway; going by
  // point number it would be only a quarter of the way.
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
  // Vertices 4 and 5 belong to the newest of the three points, where the ribbon is widest.
  const glm::vec3 across = mesh.vertices[5].position - mesh.vertices[4].position;
  EXPECT_NEAR(std::abs(across.x), glm::length(across), 1e-4f);
}

TEST(RibbonBuilder, ShortTrailsAddNothing) {
  RibbonMesh mesh;
  TrailDesc trail = VerticalTrail(1);
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  // Two equal points make a path without length, so there is no direction to spread across.
  trail.points = {{1, 1, 1}, {1, 1, 1}};
  AppendTrailRibbon(trail, glm::vec3(0.0f, 0.0f, -10.0f), mesh);
  EXPECT_TRUE(mesh.vertices.empty());
}

}  // namespace
}  // namespace gfx
