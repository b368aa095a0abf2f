/*
 * Checks the triangle mesh swept along a polyline: its vertex and index counts, its distance from
 * the path, the winding and normals, the twist of its rings, and its behaviour on degenerate
 * paths. Most tests append a tube to an empty mesh and measure the result against the path or
 * against a second mesh built another way. Appending adds to what the mesh already holds, so
 * indices have to be offset by the vertices before them. A builder object can also be reused, and
 * must then give the same output as the free function.
 */
#include "gfx/tube_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace gfx {
namespace {

// The angle runs from 0 to exactly 2.5 radians, both ends included, while z climbs to 0.75, so
// with three or more points the path bends out of any single plane. It needs at least two points,
// as the step divides by points - 1.
std::vector<glm::vec3> Arc(int points, float radius) {
  std::vector<glm::vec3> path;
  for (int i = 0; i < points; ++i) {
    const float a = 2.5f * static_cast<float>(i) / static_cast<float>(points - 1);
    path.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.3f * a);  // a helix piece
  }
  return path;
}

// Distance from p to the polyline.
float DistanceToPath(glm::vec3 p, const std::vector<glm::vec3>& path) {
  // Larger than any distance in these tests, so the first segment replaces it.
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const glm::vec3 a = path[i], ab = path[i + 1] - path[i];
    // Projects p onto the segment's line and clamps to its ends, so the nearest point never lies
    // beyond the segment. The division by the squared length requires neighbouring points to
    // differ.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + t * ab)));
  }
  return best;
}

// The expected vertices are one ring per point plus, with caps, sides + 1 for each end.
// CappedSegment: 2 * 8 + 2 * 9 = 34; CappedArc: 10 * 12 + 2 * 13 = 146.
struct CountCase {
  const char* name;
  int points;
  int sides;
  bool caps;
  std::size_t vertices;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class TubeCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(TubeCounts, VertexAndTriangleCountsFollowRingsAndCaps) {
  const CountCase c = GetParam();
  MeshData mesh;
  const TubeSettings settings{c.sides, c.caps};
  AppendTube(Arc(c.points, 1.0f), 0.1f, settings, mesh);
  EXPECT_EQ(mesh.vertices.size(), c.vertices);
  // The count predicted from the settings must match what was built, with the same clamping of
  // sides and the same caps.
  EXPECT_EQ(TubeVertexCount(static_cast<std::size_t>(c.points), settings), c.vertices);
  const std::size_t sides = static_cast<std::size_t>(std::max(c.sides, 3));
  // Each span between neighbouring rings has one quad per side, hence two triangles. With 5 points
  // and sides clamped to 3 that is 2 * 3 * 4 = 24 triangles, or 72 indices. Each cap adds one
  // triangle per side.
  const std::size_t bodyTriangles = 2 * sides * static_cast<std::size_t>(c.points - 1);
  EXPECT_EQ(mesh.indices.size(), 3 * (bodyTriangles + (c.caps ? 2 * sides : 0)));
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TubeCounts,
                         ::testing::Values(CountCase{"OpenSegment", 2, 8, false, 16},
                                           CountCase{"CappedSegment", 2, 8, true, 34},
                                           CountCase{"CappedArc", 10, 12, true, 146},
                                           CountCase{"SidesClampToThree", 5, 1, false,
                                                     15}));  // sides clamp to 3

TEST(TubeBuilder, RingVerticesLieOneRadiusFromThePath) {
  const std::vector<glm::vec3> path = Arc(30, 2.0f);
  MeshData mesh;
  AppendTube(path, 0.25f, {10, false}, mesh);
  for (const MeshVertex& v : mesh.vertices) {
    // Caps are off, so only ring vertices are measured. The tolerance leaves room for the corners,
    // where a ring is shared by two segments of different direction.
    EXPECT_NEAR(DistanceToPath(v.position, path), 0.25f, 0.02f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
}

TEST(TubeBuilder, EveryTriangleFacesOutOfTheTube) {
  const std::vector<glm::vec3> path = Arc(20, 1.5f);
  MeshData mesh;
  AppendTube(path, 0.2f, {8, true}, mesh);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product follows the winding order, so a positive dot product with the normals
    // means the triangle is counterclockwise seen from outside. The three normals are summed
    // because they differ around the curved side.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    const glm::vec3 shading = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, shading), 0.0f) << "triangle " << i / 3;
  }
}

TEST(TubeBuilder, RingsStayUntwistedAlongAStraightPath) {
  // Parallel transport keeps each ring's first vertex on the same side of a straight tube.
  const std::vector<glm::vec3> path = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  MeshData mesh;
  AppendTube(path, 0.1f, {6, false}, mesh);
  const glm::vec3 first = mesh.vertices[0].normal;
  for (std::size_t ring = 1; ring < path.size(); ++ring) {
    // With six sides and no caps, ring r starts at vertex 6 * r. A dot product of 1 between unit
    // normals means that they point the same way.
    EXPECT_NEAR(glm::dot(mesh.vertices[ring * 6].normal, first), 1.0f, 1e-5f);
  }
}

// A path in one plane takes a shortcut to its frames; they must be the transported ones, on a
// wavy path and on one folding back on itself.
TEST(TubeBuilder, AFlatPathsRingsAreTheTransportedOnes) {
  std::vector<glm::vec3> wavy;
  for (int i = 0; i < 40; ++i) {
    const float x = 0.1f * static_cast<float>(i);
    wavy.emplace_back(x, 0.4f * std::sin(3.0f * x), 0.25f);
  }
  // Turns back towards smaller x while staying in the plane z = 0.
  const std::vector<glm::vec3> folded = {{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}, {1, 1, 0}, {0, 1.2f, 0}};
  for (const std::vector<glm::vec3>& flat : {wavy, folded}) {
    std::vector<glm::vec3> lifted = flat;
    // The lift is far below the 1e-4 tolerance, so it changes the route taken but not the expected
    // shape. At z = 0.25 floats are about 3e-8 apart, so 1e-6 isn't lost to rounding.
    lifted[1].z += 1e-6f;  // out of the plane by a hair: transported
    MeshData shortcut, transported;
    AppendTube(flat, 0.1f, {8, true}, shortcut);
    AppendTube(lifted, 0.1f, {8, true}, transported);
    ASSERT_EQ(shortcut.vertices.size(), transported.vertices.size());
    for (std::size_t v = 0; v < shortcut.vertices.size(); ++v) {
      EXPECT_NEAR(glm::distance(shortcut.vertices[v].position, transported.vertices[v].position), 0.0f, 1e-4f) << v;
      EXPECT_NEAR(glm::distance(shortcut.vertices[v].normal, transported.vertices[v].normal), 0.0f, 1e-4f) << v;
    }
  }
}

TEST(TubeBuilder, RepeatedAndFoldedPointsGiveFiniteGeometry) {
  // The repeated first point gives a step without a direction, and going to x = 1 and straight
  // back gives two directions that cancel. Normalising a zero vector from either would spread NaN
  // through the rings.
  const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  MeshData mesh;
  AppendTube(path, 0.1f, {}, mesh);
  // Without this an empty mesh would pass, as the loop would have nothing to check.
  ASSERT_FALSE(mesh.vertices.empty());
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                std::isfinite(v.position.z));
    EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) &&
                std::isfinite(v.normal.z));
  }
}

TEST(TubeBuilder, FewerThanTwoDistinctPointsAddNothing) {
  // No points, one point, and one point given twice: none has a direction to sweep along, so not
  // even caps may appear.
  for (const std::vector<glm::vec3>& path :
       {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 3}},
        std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}}}) {
    MeshData mesh;
    AppendTube(path, 0.1f, {}, mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
  }
}

TEST(TubeBuilder, AppendingASecondTubeOffsetsItsIndices) {
  MeshData mesh;
  AppendTube(Arc(4, 1.0f), 0.1f, {}, mesh);
  const std::size_t firstVertices = mesh.vertices.size();
  const std::size_t firstIndices = mesh.indices.size();
  AppendTube(Arc(4, 3.0f), 0.1f, {}, mesh);
  for (std::size_t i = firstIndices; i < mesh.indices.size(); ++i) {
    // The second tube's indices must start from the vertex count before it; otherwise its
    // triangles would join vertices of the first tube.
    EXPECT_GE(mesh.indices[i], firstVertices);
  }
}

// The builder keeps its working storage between tubes; a long tube, a short one and one with
// fewer sides in a row come out as each would alone.
TEST(TubeBuilder, AReusedBuilderBuildsWhatAFreshOneBuilds) {
  TubeBuilder builder;
  // The order matters: 20 points, then 3, then 6 with five sides and no caps, so the later tubes
  // need less storage than the first one left behind.
  const struct {
    std::vector<glm::vec3> path;
    TubeSettings settings;
  } tubes[] = {{Arc(20, 1.0f), {}}, {Arc(3, 2.0f), {}}, {Arc(6, 0.5f), {5, false}}};
  for (const auto& tube : tubes) {
    // Both meshes start empty for each tube, so only the builder's working storage carries over
    // and the indices start at 0 again.
    MeshData reused, fresh;
    builder.Append(tube.path, 0.1f, tube.settings, reused);
    AppendTube(tube.path, 0.1f, tube.settings, fresh);
    ASSERT_EQ(reused.vertices.size(), fresh.vertices.size());
    EXPECT_EQ(reused.indices, fresh.indices);
    for (std::size_t i = 0; i < fresh.vertices.size(); ++i) {
      // Exact equality is meant here: both run the same arithmetic on the same input, so any
      // difference comes from leftover state.
      EXPECT_EQ(reused.vertices[i].position, fresh.vertices[i].position) << i;
      EXPECT_EQ(reused.vertices[i].normal, fresh.vertices[i].normal) << i;
    }
  }
}

}  // namespace
}  // namespace gfx
