#pragma once

#include <span>
#include <vector>

#include "physics/box_shape.h"
#include "physics/contact_pairs.h"
#include "physics/spatial_grid.h"
#include "physics/sphere_arrays.h"
#include "physics/step_coupling.h"
#include "physics/world_def.h"

namespace physics {

// Finds every sphere-sphere, sphere-point and sphere-box pair that could touch during the step,
// and keeps them while they still cover every contact that can begin. Each item gets an extent
// (radius + travel this step + slack) and reaches WorldDef::pairMargin further; a pair is a
// candidate when the centres are closer than the sum of the reaches. Resting and slow items
// search half of their cell neighbourhood (each neighbouring pair once); a faster item searches
// as far as its reach goes: the cost stays linear in the number of items.
class BroadPhase {
 public:
  void Find(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
            const WorldDef& def);
  // True while the last Find's pairs hold every pair that can touch in this step: each item is
  // still close enough to where it was found that its extent now lies within the reach it was
  // paired with. Items added, removed or re-laid since are the caller's to track.
  bool StillCovers(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def) const;
  // Takes the sphere pairs' mass shares again, after a mass changed.
  void RefreshShares(const SphereArrays& spheres);

  std::span<const SpherePair> SpherePairs() const { return spherePairs_; }
  std::span<const PointPair> PointPairs() const { return pointPairs_; }
  std::span<const BoxPair> BoxPairs() const { return boxPairs_; }

 private:
  void GatherItems(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def);
  void SortItemsByCell();
  void FindItemPairs(std::size_t sphereCount);
  template <class Owns>
  void AppendCandidates(std::uint32_t queryPosition, std::uint32_t begin, std::uint32_t end, std::size_t sphereCount,
                        const Owns& owns);
  void SplitCandidates(std::size_t sphereCount);
  void FindBoxPairs(const SphereArrays& spheres, std::span<const BoxShape> boxes);

  SpatialGrid grid_;
  std::vector<glm::vec3> itemCenters_;  // spheres first, then points, where the last Find saw them
  std::vector<float> itemExtents_;      // their reach: extent plus margin
  // The items' centres and extents in the grid's sorted order, so a query reads its neighbours
  // from consecutive memory.
  std::vector<glm::vec3> sortedCenters_;
  std::vector<float> sortedExtents_;
  // Item pairs in reach, in query order, before they are split by kind.
  struct ItemPair {
    std::uint32_t owner;  // the item that ran the query
    std::uint32_t other;
  };
  std::vector<ItemPair> candidates_;
  std::size_t candidateCount_ = 0;
  std::vector<SpherePair> spherePairs_;
  std::vector<PointPair> pointPairs_;
  std::vector<BoxPair> boxPairs_;
};

}  // namespace physics
