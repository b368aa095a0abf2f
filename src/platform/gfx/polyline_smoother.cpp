/*
 * Thins a polyline of near-coincident points, then fills the gaps between the kept points with
 * centripetal Catmull-Rom samples. Thinning has to come first: the curve evaluation divides by
 * knot distances, which would be zero for repeated points. The functions that return vectors are
 * thin wrappers over the ones that write into the caller's storage.
 */
#include "gfx/polyline_smoother.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// Knot step of the centripetal parameterisation: the square root of the chord length.
float KnotStep(glm::vec3 a, glm::vec3 b) { return std::sqrt(glm::length(b - a)); }

// Not clamped: t outside [ta, tb] extrapolates, which the first level of the evaluation relies on.
// ta and tb must differ.
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float ta, float tb, float t) {
  return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// Knots of one segment p1 -> p2 with its neighbours p0 and p3.
struct SegmentKnots {
  // The knot of p0 is always 0 and is therefore not stored.
  float t1, t2, t3;
};

// Chords of length 1, 4 and 1 give knots 1, 3 and 4.
SegmentKnots KnotsOf(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
  const float t0 = 0.0f;
  const float t1 = t0 + KnotStep(p0, p1);
  const float t2 = t1 + KnotStep(p1, p2);
  const float t3 = t2 + KnotStep(p2, p3);
  return {t1, t2, t3};
}

// Barry-Goldman evaluation of the segment p1 -> p2 at fraction u in [0, 1].
glm::vec3 CatmullRomPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3,
                          const SegmentKnots& k, float u) {
  const float t0 = 0.0f;
  const float t = k.t1 + (k.t2 - k.t1) * u;
  const glm::vec3 a1 = Lerp(p0, p1, t0, k.t1, t);
  const glm::vec3 a2 = Lerp(p1, p2, k.t1, k.t2, t);
  const glm::vec3 a3 = Lerp(p2, p3, k.t2, k.t3, t);
  const glm::vec3 b1 = Lerp(a1, a2, t0, k.t2, t);
  const glm::vec3 b2 = Lerp(a2, a3, k.t1, k.t3, t);
  return Lerp(b1, b2, k.t1, k.t2, t);
}

}  // namespace

namespace {

// Measures against the last kept point, not the last input point, so tiny steps add up: with steps
// of 0.6e-5 the second point is dropped and the third, 1.2e-5 away, is kept. onKept gets that
// distance, or 0 for the first point.
template <class OnKept>
void DropRepeated(std::span<const glm::vec3> points, std::vector<glm::vec3>& kept, OnKept&& onKept) {
  kept.clear();
  kept.reserve(points.size());
  for (const glm::vec3& point : points) {
    float step = 0.0f;
    if (!kept.empty()) {
      step = glm::length(point - kept.back());
      if (step < kPolylineMergeDistance) continue;
    }
    onKept(step);
    kept.push_back(point);
  }
}

}  // namespace

void DropRepeatedPointsInto(std::span<const glm::vec3> points, std::vector<glm::vec3>& kept) {
  DropRepeated(points, kept, [](float) {});
}

// outAlong ends up as long as kept: the first entry is 0 and later ones add their step to the
// running sum.
void DropRepeatedPointsInto(std::span<const glm::vec3> points, std::vector<glm::vec3>& kept,
                            std::vector<float>& outAlong) {
  outAlong.clear();
  outAlong.reserve(points.size());
  DropRepeated(points, kept, [&](float step) { outAlong.push_back(outAlong.empty() ? 0.0f : outAlong.back() + step); });
}

std::vector<glm::vec3> DropRepeatedPoints(std::span<const glm::vec3> points) {
  std::vector<glm::vec3> kept;
  DropRepeatedPointsInto(points, kept);
  return kept;
}

// points must not view p, which is cleared before points is read.
void SmoothPolylineInto(std::span<const glm::vec3> points, int subdivisions,
                        std::vector<glm::vec3>& p, std::vector<glm::vec3>& out) {
  DropRepeatedPointsInto(points, p);
  out.clear();
  if (p.size() < 2) {
    out.assign(p.begin(), p.end());
    return;
  }
  const int steps = std::max(subdivisions, 1);
  const std::size_t last = p.size() - 1;
  // Sized exactly for the raw pointer writes below: steps points per segment plus the final one,
  // so 4 points at 3 steps give 3 * 3 + 1 = 10.
  out.resize(last * static_cast<std::size_t>(steps) + 1);
  glm::vec3* next = out.data();
  for (std::size_t i = 0; i < last; ++i) {
    // Mirrored phantom points at the ends keep the end segments straight-ish and distinct.
    const glm::vec3 before = i > 0 ? p[i - 1] : 2.0f * p[0] - p[1];
    // The mirrored point lies as far from the end as its neighbour does, so its knot step cannot
    // be zero either.
    const glm::vec3 after = i + 2 <= last ? p[i + 2] : 2.0f * p[last] - p[last - 1];
    *next++ = p[i];
    if (steps == 1) continue;
    const SegmentKnots knots = KnotsOf(before, p[i], p[i + 1], after);
    for (int s = 1; s < steps; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(steps);
      *next++ = CatmullRomPoint(before, p[i], p[i + 1], after, knots, u);
    }
  }
  *next = p[last];
}

std::vector<glm::vec3> SmoothPolyline(std::span<const glm::vec3> points, int subdivisions) {
  std::vector<glm::vec3> distinct, out;
  SmoothPolylineInto(points, subdivisions, distinct, out);
  return out;
}

}  // namespace gfx
