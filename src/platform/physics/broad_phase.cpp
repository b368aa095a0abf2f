#include "physics/broad_phase.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "physics/contact_projection.h"

namespace physics {

void BroadPhase::Find(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
                      const WorldDef& def) {
  spherePairs_.clear();
  pointPairs_.clear();
  boxPairs_.clear();
  if (spheres.size() == 0) {
    return;
  }
  GatherItems(spheres, points, dt, def);
  FindItemPairs(spheres.size());
  FindBoxPairs(spheres, boxes);
  for (SpherePair& pair : spherePairs_) {
    pair.radiusSum = spheres.radius[pair.a] + spheres.radius[pair.b];
    ContactShares(spheres.solveInvMass[pair.a], spheres.solveInvMass[pair.b], pair.shareA, pair.shareB);
  }
}

void BroadPhase::GatherItems(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def) {
  const std::size_t count = spheres.size() + points.positions.size();
  itemCenters_.resize(count);
  itemExtents_.resize(count);
  // Travel under gravity during the step, on top of the current velocity.
  const float gravityTravel = 0.5f * glm::length(def.gravity) * dt * dt;
  float largestRestingExtent = 0.0f;
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    const float restingExtent = spheres.radius[i] + def.contactSlack;
    largestRestingExtent = std::max(largestRestingExtent, restingExtent);
    itemCenters_[i] = spheres.position[i];
    itemExtents_[i] = restingExtent + glm::length(spheres.velocity[i]) * dt + gravityTravel;
  }
  for (std::size_t k = 0; k < points.positions.size(); ++k) {
    itemCenters_[spheres.size() + k] = points.positions[k];
    itemExtents_[spheres.size() + k] = points.extents[k];
  }
  // A resting sphere's query (twice its extent) then spans its own cell and the next ones.
  grid_.Build(itemCenters_, 2.0f * largestRestingExtent);
}

void BroadPhase::FindItemPairs(std::size_t sphereCount) {
  const auto isPoint = [sphereCount](std::uint32_t item) { return item >= sphereCount; };
  for (const std::uint32_t i : grid_.SortedItems()) {
    const float extentI = itemExtents_[i];
    const glm::vec3 centerI = itemCenters_[i];
    grid_.ForEachNear(centerI, 2.0f * extentI, [&](std::uint32_t j) {
      const float extentJ = itemExtents_[j];
      // Each pair is tested once, by the item with the larger extent (ties: lower index).
      if (j == i || extentJ > extentI || (extentJ == extentI && j < i)) {
        return;
      }
      if (isPoint(i) && isPoint(j)) {
        return;
      }
      const glm::vec3 delta = itemCenters_[j] - centerI;
      const float reach = extentI + extentJ;
      if (glm::dot(delta, delta) >= reach * reach) {
        return;
      }
      if (!isPoint(i) && !isPoint(j)) {
        spherePairs_.push_back({i, j, 0.0f, 0.0f, 0.0f});
      } else if (isPoint(j)) {
        pointPairs_.push_back({i, static_cast<std::uint32_t>(j - sphereCount)});
      } else {
        pointPairs_.push_back({j, static_cast<std::uint32_t>(i - sphereCount)});
      }
    });
  }
}

void BroadPhase::FindBoxPairs(const SphereArrays& spheres, std::span<const BoxShape> boxes) {
  for (std::uint32_t b = 0; b < boxes.size(); ++b) {
    for (std::uint32_t s = 0; s < spheres.size(); ++s) {
      glm::vec3 normal;
      if (boxes[b].SignedDistance(spheres.position[s], normal) < itemExtents_[s]) {
        boxPairs_.push_back({s, b});
      }
    }
  }
}

}  // namespace physics
