#include "gfx/ribbon_builder.h"

#include <algorithm>

#include "gfx/polyline_smoother.h"

namespace gfx {
namespace {

constexpr float kTinyLengthSquared = 1e-12f;  // a side vector this short has no direction

// Direction across the ribbon at point i: perpendicular to the path and to the view ray.
glm::vec3 SideAt(const std::vector<glm::vec3>& points, std::size_t i, glm::vec3 camera,
                 glm::vec3 previousSide) {
  const std::size_t last = points.size() - 1;
  const glm::vec3 along = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
  const glm::vec3 side = glm::cross(along, camera - points[i]);
  if (glm::dot(side, side) < kTinyLengthSquared) return previousSide;
  return glm::normalize(side);
}

}  // namespace

void AppendTrailRibbon(const TrailDesc& trail, glm::vec3 cameraPosition, RibbonMesh& mesh) {
  std::vector<float>& along = mesh.along;  // from the oldest point
  DropRepeatedPointsInto(trail.points, mesh.distinct, along);
  const std::vector<glm::vec3>& points = mesh.distinct;
  if (points.size() < 2) return;
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const float length = along.back();
  glm::vec3 side(1.0f, 0.0f, 0.0f);
  for (std::size_t i = 0; i < points.size(); ++i) {
    side = SideAt(points, i, cameraPosition, side);
    const float freshness = length > 0.0f ? std::clamp(along[i] / length, 0.0f, 1.0f) : 1.0f;  // 0 oldest, 1 newest
    const glm::vec3 offset = side * (0.5f * trail.width * freshness);
    // Fades faster than it narrows, so the tail is a wisp rather than a wedge.
    const glm::vec4 color(glm::vec3(trail.color), trail.color.a * freshness * freshness);
    mesh.vertices.push_back({points[i] - offset, color, -1.0f});
    mesh.vertices.push_back({points[i] + offset, color, 1.0f});
  }
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(points.size()); ++i) {
    const std::uint32_t a = first + 2 * i;
    for (const std::uint32_t index : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) mesh.indices.push_back(index);
  }
}

}  // namespace gfx
