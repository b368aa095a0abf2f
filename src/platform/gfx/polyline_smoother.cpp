#include "gfx/polyline_smoother.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// Knot step of the centripetal parameterisation: the square root of the chord length.
float KnotStep(glm::vec3 a, glm::vec3 b) { return std::sqrt(glm::length(b - a)); }

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float ta, float tb, float t) {
  return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// Barry-Goldman evaluation of the segment p1 -> p2 at fraction u in [0, 1].
glm::vec3 CatmullRomPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float u) {
  const float t0 = 0.0f;
  const float t1 = t0 + KnotStep(p0, p1);
  const float t2 = t1 + KnotStep(p1, p2);
  const float t3 = t2 + KnotStep(p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const glm::vec3 a1 = Lerp(p0, p1, t0, t1, t);
  const glm::vec3 a2 = Lerp(p1, p2, t1, t2, t);
  const glm::vec3 a3 = Lerp(p2, p3, t2, t3, t);
  const glm::vec3 b1 = Lerp(a1, a2, t0, t2, t);
  const glm::vec3 b2 = Lerp(a2, a3, t1, t3, t);
  return Lerp(b1, b2, t1, t2, t);
}

}  // namespace

std::vector<glm::vec3> DropRepeatedPoints(std::span<const glm::vec3> points) {
  std::vector<glm::vec3> kept;
  kept.reserve(points.size());
  for (const glm::vec3& point : points) {
    if (!kept.empty() && glm::length(point - kept.back()) < kPolylineMergeDistance) continue;
    kept.push_back(point);
  }
  return kept;
}

std::vector<glm::vec3> SmoothPolyline(std::span<const glm::vec3> points, int subdivisions) {
  const std::vector<glm::vec3> p = DropRepeatedPoints(points);
  if (p.size() < 2) return p;
  const int steps = std::max(subdivisions, 1);
  const std::size_t last = p.size() - 1;
  std::vector<glm::vec3> out;
  out.reserve(last * static_cast<std::size_t>(steps) + 1);
  for (std::size_t i = 0; i < last; ++i) {
    // Mirrored phantom points at the ends keep the end segments straight-ish and distinct.
    const glm::vec3 before = i > 0 ? p[i - 1] : 2.0f * p[0] - p[1];
    const glm::vec3 after = i + 2 <= last ? p[i + 2] : 2.0f * p[last] - p[last - 1];
    out.push_back(p[i]);
    for (int s = 1; s < steps; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(steps);
      out.push_back(CatmullRomPoint(before, p[i], p[i + 1], after, u));
    }
  }
  out.push_back(p[last]);
  return out;
}

}  // namespace gfx
