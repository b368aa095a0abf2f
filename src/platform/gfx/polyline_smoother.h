#pragma once
// Smooths a rope's particle polyline into a denser curve that passes through every particle
// (centripetal Catmull-Rom, which neither overshoots nor loops on uneven spacing).
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace gfx {

// Points closer than this to the previous one are dropped: they carry no direction.
inline constexpr float kPolylineMergeDistance = 1e-5f;

// Returns (n - 1) * subdivisions + 1 points for the n distinct input points; fewer than two
// distinct points come back unchanged (deduplicated). subdivisions below 1 count as 1.
std::vector<glm::vec3> SmoothPolyline(std::span<const glm::vec3> points, int subdivisions);

// The input without consecutive points closer than kPolylineMergeDistance.
std::vector<glm::vec3> DropRepeatedPoints(std::span<const glm::vec3> points);

// The same two, writing into caller-owned storage (replaced, capacity kept) so per-frame
// callers allocate nothing once warmed up. `distinct` is scratch for the deduplicated input.
void SmoothPolylineInto(std::span<const glm::vec3> points, int subdivisions,
                        std::vector<glm::vec3>& distinct, std::vector<glm::vec3>& out);
void DropRepeatedPointsInto(std::span<const glm::vec3> points, std::vector<glm::vec3>& out);
// The same, with the path length from the first kept point to each kept point in outAlong (the
// distances the deduplication measures anyway).
void DropRepeatedPointsInto(std::span<const glm::vec3> points, std::vector<glm::vec3>& out,
                            std::vector<float>& outAlong);

}  // namespace gfx
