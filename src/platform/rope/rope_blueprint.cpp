/*
 * Turns a rope definition into evenly spaced particles, the elements joining neighbours and the
 * groups that attachments refer to. The constructor replaces unusable counts, mass and path first,
 * so the later steps can divide by a count minus one. Particles must be laid out before groups,
 * which are computed from the particle count.
 */
#include "rope/rope_blueprint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "rope/rope_log.h"

namespace rope {
namespace {

bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// A NaN or infinite coordinate is rejected here too, because it makes the summed length
// non-finite.
std::vector<glm::vec3> ValidPath(const std::vector<glm::vec3>& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += glm::length(path[i] - path[i - 1]);
  }
  if (path.size() < 2 || !IsPositive(length)) {
    LogChannel().Warning("rope path needs two points apart; using a straight rope 6 units long");
    return RopeBlueprintDef{}.path;
  }
  return path;
}

}  // namespace

RopeBlueprint::RopeBlueprint(const RopeBlueprintDef& def) {
  int particleCount = def.particleCount;
  if (particleCount < RopeBlueprintDef::kMinParticleCount) {
    LogChannel().Warning("rope needs at least 2 particles; using 2");
    particleCount = RopeBlueprintDef::kMinParticleCount;
  }
  int groupCount = def.groupCount;
  if (groupCount < RopeBlueprintDef::kMinGroupCount) {
    LogChannel().Warning("rope needs at least 7 particle groups; using 7");
    groupCount = RopeBlueprintDef::kMinGroupCount;
  }
  // A rejected thickness leaves the member's initial 0.05 in place.
  SetThickness(def.thickness);
  if (IsPositive(def.particleMass)) {
    particleMass_ = def.particleMass;
  } else {
    LogChannel().Warning("rope particle mass must be positive; using 1");
  }
  SpreadAlongPath(ValidPath(def.path), particleCount);
  BuildGroups(groupCount);
}

void RopeBlueprint::SetThickness(float thickness) {
  if (IsPositive(thickness)) {
    thickness_ = thickness;
  } else {
    LogChannel().Warning("rope thickness must be positive; keeping the previous one");
  }
}

float RopeBlueprint::RestLength() const {
  float length = 0.0f;
  for (const StructuralElement& element : elements_) {
    length += element.restLength;
  }
  return length;
}

void RopeBlueprint::SpreadAlongPath(const std::vector<glm::vec3>& path, int particleCount) {
  std::vector<float> distanceAt(path.size(), 0.0f);  // arc length at each path point
  for (std::size_t i = 1; i < path.size(); ++i) {
    distanceAt[i] = distanceAt[i - 1] + glm::length(path[i] - path[i - 1]);
  }
  const float total = distanceAt.back();
  positions_.resize(static_cast<std::size_t>(particleCount));
  std::size_t segment = 1;
  for (int p = 0; p < particleCount; ++p) {
    const float target = total * static_cast<float>(p) / static_cast<float>(particleCount - 1);
    // Targets only grow with p, so the search resumes from the current segment; it stops at the
    // last one even if rounding puts the target past the end.
    while (segment + 1 < path.size() && distanceAt[segment] < target) {
      ++segment;
    }
    const float segmentLength = distanceAt[segment] - distanceAt[segment - 1];
    // Repeated path points make a zero-length segment, which must not be divided by.
    const float t = segmentLength > 0.0f ? std::clamp((target - distanceAt[segment - 1]) / segmentLength, 0.0f, 1.0f)
                                         : 0.0f;
    positions_[static_cast<std::size_t>(p)] = path[segment - 1] + (path[segment] - path[segment - 1]) * t;
  }
  elements_.clear();
  for (int p = 0; p + 1 < particleCount; ++p) {
    // Measured straight between the placed particles, so an element cutting a corner is shorter
    // than the arc spacing and the rope starts unstretched.
    const float rest = glm::length(positions_[static_cast<std::size_t>(p + 1)] - positions_[static_cast<std::size_t>(p)]);
    elements_.push_back({p, p + 1, rest});
  }
}

void RopeBlueprint::BuildGroups(int groupCount) {
  groups_.assign(static_cast<std::size_t>(groupCount), {});
  const int last = ParticleCount() - 1;
  for (int g = 0; g < groupCount; ++g) {
    const float along = static_cast<float>(g) / static_cast<float>(groupCount - 1);
    // With 60 particles and 7 groups, group 3 gives 0.5 * 59 = 29.5, rounded to particle 30. With
    // 2 particles, groups 0 to 2 share particle 0 and the rest particle 1.
    groups_[static_cast<std::size_t>(g)].particleIndices.push_back(
        static_cast<int>(std::lround(along * static_cast<float>(last))));
  }
}

}  // namespace rope
