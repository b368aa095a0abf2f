#include "gfx/ribbon_builder.h"

#include <algorithm>

#include "gfx/polyline_smoother.h"

namespace gfx {
namespace {

constexpr float kTinyLengthSquared = 1e-12f;  // a side vector this short has no direction

// Direction across the ribbon at point i: perpendicular to the path and to the view ray.
glm::vec3 SideAt(const glm::vec3* points, std::size_t last, std::size_t i, glm::vec3 camera, glm::vec3 previousSide) {
  const glm::vec3 along = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
  const glm::vec3 side = glm::cross(along, camera - points[i]);
  if (glm::dot(side, side) < kTinyLengthSquared) return previousSide;
  return glm::normalize(side);
}

}  // namespace

// The mesh grows once per trail and is written through plain pointers: a push per vertex and
// per index, each checking the capacity, cost more than the vertices' own arithmetic.
void AppendTrailRibbon(const TrailDesc& trail, glm::vec3 cameraPosition, RibbonMesh& mesh) {
  std::vector<float>& along = mesh.along;  // from the oldest point
  DropRepeatedPointsInto(trail.points, mesh.distinct, along);
  const std::size_t count = mesh.distinct.size();
  if (count < 2) return;
  const glm::vec3* points = mesh.distinct.data();
  const float* distances = along.data();
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.resize(mesh.vertices.size() + 2 * count);
  RibbonVertex* vertex = mesh.vertices.data() + first;
  const float length = distances[count - 1];
  glm::vec3 side(1.0f, 0.0f, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    side = SideAt(points, count - 1, i, cameraPosition, side);
    const float freshness = length > 0.0f ? std::clamp(distances[i] / length, 0.0f, 1.0f) : 1.0f;  // 0 oldest, 1 newest
    const glm::vec3 offset = side * (0.5f * trail.width * freshness);
    // Fades faster than it narrows, so the tail is a wisp rather than a wedge.
    const glm::vec4 color(glm::vec3(trail.color), trail.color.a * freshness * freshness);
    *vertex++ = {points[i] - offset, color, -1.0f};
    *vertex++ = {points[i] + offset, color, 1.0f};
  }
  const std::size_t firstIndex = mesh.indices.size();
  mesh.indices.resize(firstIndex + 6 * (count - 1));
  std::uint32_t* index = mesh.indices.data() + firstIndex;
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(count); ++i) {
    const std::uint32_t a = first + 2 * i;
    for (const std::uint32_t corner : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) *index++ = corner;
  }
}

}  // namespace gfx
