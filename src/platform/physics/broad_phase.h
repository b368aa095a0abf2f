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

// Finds, once per step, every sphere-sphere, sphere-point and sphere-box pair that could touch
// during the step. Each item gets an extent (radius + travel this step + slack); a pair is a
// candidate when the centres are closer than the sum of the extents. Resting and slow items
// search half of their cell neighbourhood (each neighbouring pair once); a faster item searches
// as far as its extent reaches: the cost stays linear in the number of items.
class BroadPhase {
 public:
  void Find(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
            const WorldDef& def);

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
  std::vector<glm::vec3> itemCenters_;  // spheres first, then points
  std::vector<float> itemExtents_;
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
