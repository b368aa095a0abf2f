#include "gfx/tube_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "gfx/polyline_smoother.h"

namespace gfx {
namespace {

constexpr int kMinSides = 3;
constexpr float kTinyLengthSquared = 1e-12f;  // below this a reflection has no direction

struct Frame {
  glm::vec3 tangent;
  glm::vec3 normal;
};

int SideCount(const TubeSettings& settings) { return std::max(settings.sides, kMinSides); }

std::vector<glm::vec3> Tangents(std::span<const glm::vec3> path) {
  const std::size_t n = path.size();
  std::vector<glm::vec3> tangents;
  tangents.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t ahead = std::min(i + 1, n - 1);
    const std::size_t behind = i > 0 ? i - 1 : 0;
    glm::vec3 chord = path[ahead] - path[behind];
    // A path folding straight back on itself has no central difference; use the step ahead.
    if (glm::dot(chord, chord) < kTinyLengthSquared) chord = path[ahead] - path[i];
    if (glm::dot(chord, chord) < kTinyLengthSquared) chord = path[i] - path[behind];
    tangents.push_back(glm::normalize(chord));
  }
  return tangents;
}

glm::vec3 AnyPerpendicular(glm::vec3 t) {
  const glm::vec3 axis =
      std::abs(t.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::normalize(glm::cross(t, axis));
}

glm::vec3 Reflect(glm::vec3 v, glm::vec3 across) {
  const float lengthSquared = glm::dot(across, across);
  if (lengthSquared < kTinyLengthSquared) return v;
  return v - (2.0f / lengthSquared) * glm::dot(across, v) * across;
}

// Double-reflection rotation-minimising frames (Wang et al. 2008).
std::vector<Frame> TransportFrames(std::span<const glm::vec3> path) {
  const std::vector<glm::vec3> tangents = Tangents(path);
  std::vector<Frame> frames;
  if (tangents.empty()) return frames;
  frames.reserve(tangents.size());
  frames.push_back({tangents.front(), AnyPerpendicular(tangents.front())});
  for (std::size_t i = 0; i + 1 < tangents.size(); ++i) {
    const glm::vec3 step = path[i + 1] - path[i];
    const glm::vec3 normalL = Reflect(frames[i].normal, step);
    const glm::vec3 tangentL = Reflect(frames[i].tangent, step);
    const glm::vec3 normal = Reflect(normalL, tangents[i + 1] - tangentL);
    // Re-orthogonalise so rounding never lets the ring tilt off the tangent.
    const glm::vec3 t = tangents[i + 1];
    frames.push_back({t, glm::normalize(normal - glm::dot(normal, t) * t)});
  }
  return frames;
}

glm::vec3 RingDirection(const Frame& frame, int side, int sides) {
  const float angle = glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
  const glm::vec3 binormal = glm::cross(frame.tangent, frame.normal);
  return std::cos(angle) * frame.normal + std::sin(angle) * binormal;
}

void AppendRings(std::span<const glm::vec3> path, const std::vector<Frame>& frames, float radius,
                 int sides, MeshData& mesh) {
  const std::uint32_t first = mesh.NextIndex();
  const auto ringStart = [&](std::size_t ring) {
    return first + static_cast<std::uint32_t>(ring * static_cast<std::size_t>(sides));
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    for (int s = 0; s < sides; ++s) {
      const glm::vec3 direction = RingDirection(frames[i], s, sides);
      mesh.vertices.push_back({path[i] + radius * direction, direction});
    }
  }
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    for (int s = 0; s < sides; ++s) {
      const std::uint32_t s0 = static_cast<std::uint32_t>(s);
      const std::uint32_t s1 = static_cast<std::uint32_t>((s + 1) % sides);
      const std::uint32_t a0 = ringStart(i) + s0, a1 = ringStart(i) + s1;
      const std::uint32_t b0 = ringStart(i + 1) + s0, b1 = ringStart(i + 1) + s1;
      mesh.AddTriangle(a0, a1, b0);
      mesh.AddTriangle(a1, b1, b0);
    }
  }
}

// A flat disc facing outward along `outward` (the end tangent or its negation).
void AppendCap(glm::vec3 centre, const Frame& frame, glm::vec3 outward, float radius, int sides,
               MeshData& mesh) {
  const std::uint32_t middle = mesh.NextIndex();
  mesh.vertices.push_back({centre, outward});
  for (int s = 0; s < sides; ++s) {
    mesh.vertices.push_back({centre + radius * RingDirection(frame, s, sides), outward});
  }
  const bool alongTangent = glm::dot(outward, frame.tangent) > 0.0f;
  for (int s = 0; s < sides; ++s) {
    const std::uint32_t v0 = middle + 1 + static_cast<std::uint32_t>(s);
    const std::uint32_t v1 = middle + 1 + static_cast<std::uint32_t>((s + 1) % sides);
    if (alongTangent) {
      mesh.AddTriangle(middle, v0, v1);
    } else {
      mesh.AddTriangle(middle, v1, v0);
    }
  }
}

}  // namespace

std::size_t TubeVertexCount(std::size_t pathPoints, const TubeSettings& settings) {
  if (pathPoints < 2) return 0;
  const std::size_t sides = static_cast<std::size_t>(SideCount(settings));
  const std::size_t caps = settings.capEnds ? 2 * (sides + 1) : 0;
  return pathPoints * sides + caps;
}

void AppendTube(std::span<const glm::vec3> rawPath, float radius, const TubeSettings& settings,
                MeshData& mesh) {
  const std::vector<glm::vec3> path = DropRepeatedPoints(rawPath);
  if (path.size() < 2) return;
  const int sides = SideCount(settings);
  const std::vector<Frame> frames = TransportFrames(path);
  AppendRings(path, frames, radius, sides, mesh);
  if (!settings.capEnds) return;
  AppendCap(path.front(), frames.front(), -frames.front().tangent, radius, sides, mesh);
  AppendCap(path.back(), frames.back(), frames.back().tangent, radius, sides, mesh);
}

}  // namespace gfx
