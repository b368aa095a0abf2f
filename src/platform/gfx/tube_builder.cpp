/*
 * Wraps a path in a tube of triangles. AppendVertices drops repeated points, derives a tangent and
 * a frame for each remaining one, sweeps a ring of unit directions around it and then adds the
 * caps; AppendIndices rebuilds the matching triangles from the TubeShape that this returns. The
 * halves are tied by the vertex order (rings along the path, start cap, end cap) and by the
 * settings, which must be the same for both. The builder's vectors are scratch space overwritten
 * by the next call.
 */
#include "gfx/tube_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "gfx/polyline_smoother.h"

namespace gfx {
namespace {

using Frame = TubeBuilder::Frame;

constexpr int kMinSides = 3;
constexpr float kTinyLengthSquared = 1e-12f;  // below this a reflection has no direction

int SideCount(const TubeSettings& settings) { return std::max(settings.sides, kMinSides); }

// The tangent is the direction from the previous point to the next, and at the two ends the single
// step available. Neighbouring points must be distinct, or a chord could have zero length and
// normalising it would fail.
void Tangents(std::span<const glm::vec3> path, std::vector<glm::vec3>& tangents) {
  const std::size_t n = path.size();
  tangents.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t ahead = std::min(i + 1, n - 1);
    const std::size_t behind = i > 0 ? i - 1 : 0;
    glm::vec3 chord = path[ahead] - path[behind];
    // A path folding straight back on itself has no central difference; use the step ahead.
    if (glm::dot(chord, chord) < kTinyLengthSquared) chord = path[ahead] - path[i];
    if (glm::dot(chord, chord) < kTinyLengthSquared) chord = path[i] - path[behind];
    tangents[i] = glm::normalize(chord);
  }
}

// Crossing with z gives nearly nothing for a tangent close to z, so x takes over from |t.z| = 0.9.
// A tangent of (1, 0, 0) gives (0, -1, 0).
glm::vec3 AnyPerpendicular(glm::vec3 t) {
  const glm::vec3 axis =
      std::abs(t.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::normalize(glm::cross(t, axis));
}

// Mirrors v in the plane square to across, which need not be unit length: (1, 1, 0) across (2, 0,
// 0) becomes (-1, 1, 0). A near-zero across would divide by almost nothing, so v comes back as it
// was.
glm::vec3 Reflect(glm::vec3 v, glm::vec3 across) {
  const float lengthSquared = glm::dot(across, across);
  if (lengthSquared < kTinyLengthSquared) return v;
  return v - (2.0f / lengthSquared) * glm::dot(across, v) * across;
}

// Double-reflection rotation-minimising frames (Wang et al. 2008).
void TransportFrames(std::span<const glm::vec3> path, const std::vector<glm::vec3>& tangents,
                     std::vector<Frame>& frames) {
  frames.clear();
  if (tangents.empty()) return;
  frames.reserve(tangents.size());
  frames.push_back({tangents.front(), AnyPerpendicular(tangents.front())});
  for (std::size_t i = 0; i + 1 < tangents.size(); ++i) {
    const glm::vec3 step = path[i + 1] - path[i];
    const glm::vec3 normalL = Reflect(frames[i].normal, step);
    const glm::vec3 tangentL = Reflect(frames[i].tangent, step);
    // The first mirror took the tangent to tangentL; this one takes tangentL onto the next tangent
    // and carries the normal along. Two mirrors make a rotation. On a straight stretch the tangent
    // flips and flips back, and the normal stays put.
    const glm::vec3 normal = Reflect(normalL, tangents[i + 1] - tangentL);
    // Re-orthogonalise so rounding never lets the ring tilt off the tangent.
    const glm::vec3 t = tangents[i + 1];
    frames.push_back({t, glm::normalize(normal - glm::dot(normal, t) * t)});
  }
}

// A path in one plane z = const, as the game's ropes are: there the transported frame keeps its
// binormal along -z and so its normal in the plane, square to the tangent, which is
// AnyPerpendicular of the tangent. Found ring by ring, without the transport's chain of
// reflections (each ring waiting for the one before).
bool LiesInOnePlaneZ(std::span<const glm::vec3> path) {
  // The comparison is exact, so one point off the plane sends the whole path to TransportFrames.
  return std::all_of(path.begin(), path.end(), [&](const glm::vec3& point) { return point.z == path.front().z; });
}

// These tangents have z = 0, so AnyPerpendicular takes its z-axis branch at each ring. Were it to
// change axis along the path, neighbouring rings would be turned against each other and the tube
// would twist.
void InPlaneFrames(const std::vector<glm::vec3>& tangents, std::vector<Frame>& frames) {
  frames.resize(tangents.size());
  for (std::size_t i = 0; i < tangents.size(); ++i) frames[i] = {tangents[i], AnyPerpendicular(tangents[i])};
}

// Writes one ring's directions (unit, outward) around the frame.
void RingDirections(const Frame& frame, std::span<const glm::vec2> ring, glm::vec3* out) {
  // Tangent and normal are unit length and square to each other, so the binormal is unit length
  // too. A turn of (1, 0) points along the normal and (0, 1) along the binormal; out needs room
  // for the whole ring.
  const glm::vec3 binormal = glm::cross(frame.tangent, frame.normal);
  for (const glm::vec2& turn : ring) *out++ = turn.x * frame.normal + turn.y * binormal;
}

void AppendRingVertices(std::span<const glm::vec3> path, const std::vector<Frame>& frames, float radius,
                        std::span<const glm::vec2> ring, std::vector<glm::vec3>& directions,
                        std::vector<MeshVertex>& vertices) {
  const std::size_t firstVertex = vertices.size();
  // Grow first and take the pointer afterwards, since resizing may move the storage. Side s of
  // ring i lands at i * ring.size() + s past firstVertex, the order AppendRingIndices counts on.
  vertices.resize(firstVertex + path.size() * ring.size());
  MeshVertex* vertex = vertices.data() + firstVertex;
  directions.resize(ring.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    RingDirections(frames[i], ring, directions.data());
    for (const glm::vec3& direction : directions) *vertex++ = {path[i] + radius * direction, direction};
  }
}

// Two triangles between each pair of neighbouring rings, side by side.
void AppendRingIndices(std::size_t rings, std::uint32_t first, std::uint32_t sideCount,
                       std::vector<std::uint32_t>& indices) {
  const std::size_t firstIndex = indices.size();
  // Needs at least one ring, or rings - 1 wraps around; AppendIndices turns away fewer than two.
  // Four rings of 10 sides take 3 * 10 * 6 = 180 indices.
  indices.resize(firstIndex + (rings - 1) * sideCount * 6);
  std::uint32_t* index = indices.data() + firstIndex;
  for (std::size_t i = 0; i + 1 < rings; ++i) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(i) * sideCount;
    const std::uint32_t b = a + sideCount;
    for (std::uint32_t s0 = 0; s0 < sideCount; ++s0) {
      // The last side joins back to side 0 and closes the ring without a duplicate vertex.
      const std::uint32_t s1 = s0 + 1 < sideCount ? s0 + 1 : 0;
      // a is on this ring and b on the next. Both triangles run counter-clockwise seen from
      // outside, so changing their order would turn the tube inside out under culling.
      const std::uint32_t a0 = a + s0, a1 = a + s1, b0 = b + s0, b1 = b + s1;
      *index++ = a0;
      *index++ = a1;
      *index++ = b0;
      *index++ = a1;
      *index++ = b1;
      *index++ = b0;
    }
  }
}

// A flat disc facing outward along `outward` (the end tangent or its negation): its middle,
// then one vertex per side.
void AppendCapVertices(glm::vec3 centre, const Frame& frame, glm::vec3 outward, float radius,
                       std::span<const glm::vec2> ring, std::vector<glm::vec3>& directions,
                       std::vector<MeshVertex>& vertices) {
  // The cap has its own rim vertices because their normals face outward along the path, while the
  // tube's ring normals at the same positions point away from the axis.
  vertices.push_back({centre, outward});
  directions.resize(ring.size());
  RingDirections(frame, ring, directions.data());
  for (const glm::vec3& direction : directions) vertices.push_back({centre + radius * direction, outward});
}
// The disc's triangles, turned to face along the tangent when alongTangent.
void AppendCapIndices(std::uint32_t middle, std::uint32_t sideCount, bool alongTangent,
                      std::vector<std::uint32_t>& indices) {
  for (std::uint32_t s = 0; s < sideCount; ++s) {
    const std::uint32_t v0 = middle + 1 + s;
    // The modulo closes the fan: with middle 40 and 10 sides, the last triangle uses 50 and 41.
    const std::uint32_t v1 = middle + 1 + (s + 1) % sideCount;
    // Ring vertices turn counter-clockwise about the tangent, so this order faces along it and the
    // swapped one faces against it.
    if (alongTangent) {
      indices.insert(indices.end(), {middle, v0, v1});
    } else {
      indices.insert(indices.end(), {middle, v1, v0});
    }
  }
}

bool FacesAlongTangent(glm::vec3 outward, const Frame& frame) { return glm::dot(outward, frame.tangent) > 0.0f; }

}  // namespace

std::size_t TubeVertexCount(std::size_t pathPoints, const TubeSettings& settings) {
  // Must agree with what AppendVertices adds: 5 points, 10 sides and caps make 50 + 2 * 11 = 72.
  if (pathPoints < 2) return 0;
  const std::size_t sides = static_cast<std::size_t>(SideCount(settings));
  const std::size_t caps = settings.capEnds ? 2 * (sides + 1) : 0;
  return pathPoints * sides + caps;
}

void AppendTube(std::span<const glm::vec3> path, float radius, const TubeSettings& settings,
                MeshData& mesh) {
  // A temporary builder allocates its working storage anew on each call; repeated building is
  // cheaper through a kept TubeBuilder.
  TubeBuilder().Append(path, radius, settings, mesh);
}

void TubeBuilder::PrepareRing(int sides) {
  // The angles depend on the side count alone, so tubes with equal counts share them.
  if (ring_.size() == static_cast<std::size_t>(sides)) return;
  ring_.resize(static_cast<std::size_t>(sides));
  for (int s = 0; s < sides; ++s) {
    const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
    ring_[static_cast<std::size_t>(s)] = {std::cos(angle), std::sin(angle)};
  }
}

void TubeBuilder::Append(std::span<const glm::vec3> rawPath, float radius,
                         const TubeSettings& settings, MeshData& mesh) {
  // Read before the vertices go in, because the indices must count from this tube's first vertex.
  const std::uint32_t first = mesh.NextIndex();
  const TubeShape shape = AppendVertices(rawPath, radius, settings, mesh.vertices);
  AppendIndices(shape, settings, first, mesh.indices);
}

TubeShape TubeBuilder::AppendVertices(std::span<const glm::vec3> rawPath, float radius,
                                      const TubeSettings& settings, std::vector<MeshVertex>& vertices) {
  // Has to come first: Tangents cannot take repeated neighbours, and the ring count in the shape
  // is the count after dropping.
  DropRepeatedPointsInto(rawPath, path_);
  // The empty shape has 0 rings, so AppendIndices adds nothing for it either.
  if (path_.size() < 2) return {};
  PrepareRing(SideCount(settings));
  Tangents(path_, tangents_);
  if (LiesInOnePlaneZ(path_)) {
    InPlaneFrames(tangents_, frames_);
  } else {
    TransportFrames(path_, tangents_, frames_);
  }
  AppendRingVertices(path_, frames_, radius, ring_, directions_, vertices);
  TubeShape shape{path_.size(), false, false};
  if (!settings.capEnds) return shape;
  // The path leaves its first point along the tangent, so outward is the opposite way there and
  // the same way at the last point.
  const glm::vec3 startOutward = -frames_.front().tangent;
  const glm::vec3 endOutward = frames_.back().tangent;
  AppendCapVertices(path_.front(), frames_.front(), startOutward, radius, ring_, directions_, vertices);
  AppendCapVertices(path_.back(), frames_.back(), endOutward, radius, ring_, directions_, vertices);
  shape.startCapAlongTangent = FacesAlongTangent(startOutward, frames_.front());
  shape.endCapAlongTangent = FacesAlongTangent(endOutward, frames_.back());
  return shape;
}

void TubeBuilder::AppendIndices(const TubeShape& shape, const TubeSettings& settings, std::uint32_t first,
                                std::vector<std::uint32_t>& indices) {
  if (shape.rings < 2) return;
  const auto sides = static_cast<std::uint32_t>(SideCount(settings));
  AppendRingIndices(shape.rings, first, sides, indices);
  if (!settings.capEnds) return;
  // The start cap follows the rings and fills sides + 1 vertices. With first 0, four rings and 10
  // sides, its middle is 40 and the end cap's is 51.
  const std::uint32_t startMiddle = first + static_cast<std::uint32_t>(shape.rings) * sides;
  AppendCapIndices(startMiddle, sides, shape.startCapAlongTangent, indices);
  AppendCapIndices(startMiddle + sides + 1, sides, shape.endCapAlongTangent, indices);
}

}  // namespace gfx
