#pragma once

#include <span>
#include <vector>

#include <glm/geometric.hpp>

#include "physics/box_shape.h"
#include "physics/contact_pairs.h"
#include "physics/spatial_grid.h"
#include "physics/sphere_arrays.h"
#include "physics/step_coupling.h"
#include "physics/world_def.h"

namespace physics {

// Finds every sphere-sphere, sphere-point and sphere-box pair that could touch during the step,
// and keeps them while they still cover every contact that can begin. Each item (sphere or
// point) gets an extent (radius + travel this step + slack) and is anchored where it was paired,
// reaching WorldDef::pairMargin further; a pair is a candidate when the anchors are closer than
// the sum of the reaches. Resting and slow items search half of their cell neighbourhood (each
// neighbouring pair once); a faster item searches as far as its reach goes: the cost stays
// linear in the number of items.
//
// While an item stays within its reach of its anchor, its pairs hold. One that has left it (a
// falling ball) or is new is re-anchored on its own by Repair: its pairs are found again, against
// the grid of the last Find for the items still at their anchors and one by one among those
// re-anchored since. A stream of balls over a resting pile thus re-pairs a few balls a step
// instead of the whole pile.
class BroadPhase {
 public:
  void Find(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
            const WorldDef& def);
  // The items whose pairs no longer cover this step (moved too far from their anchor, or their
  // reach grew), and every sphere added since the last Find; spheres and points by their own
  // index. Spheres removed or points re-laid since the last Find are the caller's to track.
  // Returns false, the lists cut short, once more are loose than a Repair takes: Find instead.
  bool FindLoose(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def,
                 std::vector<std::uint32_t>& looseSpheres, std::vector<std::uint32_t>& loosePoints) const;
  // Re-anchors the loose items where they are now and finds all their pairs again; the sphere
  // pairs this adds are AddedSpherePairs(), and every pair with a loose sphere is dropped first.
  // Returns false, changing nothing, when more items than this pays for (kMaxMovedShare of all,
  // at least kMinMoved) would then have been re-anchored since the last Find: Find instead.
  bool Repair(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
              const WorldDef& def, std::span<const std::uint32_t> looseSpheres,
              std::span<const std::uint32_t> loosePoints);
  // Items re-anchored by Repair since the last Find.
  std::size_t MovedCount() const { return movedItems_.size(); }
  std::span<const SpherePair> AddedSpherePairs() const {
    return std::span<const SpherePair>(spherePairs_).subspan(firstAdded_);
  }
  static constexpr std::size_t kMinMoved = 32;
  static constexpr float kMaxMovedShare = 1.0f / 16.0f;

  // Travel under gravity during the step, on top of a body's current velocity.
  static float GravityTravel(float dt, const WorldDef& def) { return 0.5f * glm::length(def.gravity) * dt * dt; }
  // A body's path through the step, x + v t + g t^2 / 2 for t up to dt, stays within half its
  // velocity travel (plus GravityTravel) of the middle of its straight travel: pairing that
  // centre halves the reach of a moving body, and bodies falling together pair as if at rest.
  static glm::vec3 TravelCenter(const glm::vec3& position, const glm::vec3& velocity, float dt) {
    return position + velocity * (0.5f * dt);
  }

  // Radius sums and mass shares as when each pair was found (the contact batches keep the
  // shares up to date after a mass changes).
  std::span<const SpherePair> SpherePairs() const { return spherePairs_; }
  std::span<const PointPair> PointPairs() const { return pointPairs_; }
  std::span<const BoxPair> BoxPairs() const { return boxPairs_; }

 private:
  static glm::vec3 SphereCenter(const SphereArrays& spheres, std::size_t i, float dt) {
    return TravelCenter(spheres.position[i], spheres.velocity[i], dt);
  }
  static float SphereExtent(const SphereArrays& spheres, std::size_t i, float dt, float gravityTravel,
                            const WorldDef& def);
  static float SphereMargin(const SphereArrays& spheres, std::size_t i, float dt, const WorldDef& def);
  // The most items Repair re-anchors between two Finds, with sphereCount spheres now.
  std::size_t MostMoved(std::size_t sphereCount) const;
  void GatherItems(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def);
  void SortItemsByCell();
  void FindItemPairs(const SphereArrays& spheres);
  // The query item at sorted position `query` against a run of its neighbours: small (true) or
  // larger (false) queries own different pairs (see FindItemPairs).
  template <bool kSmall>
  void AppendCandidates(std::uint32_t query, std::uint32_t begin, std::uint32_t end, std::uint32_t sphereCount,
                        float smallExtent);
  glm::vec3 SortedCenter(std::uint32_t m) const { return {sortedX_[m], sortedY_[m], sortedZ_[m]}; }
  void SplitCandidates(const SphereArrays& spheres);
  void FindBoxPairs(const SphereArrays& spheres, std::span<const BoxShape> boxes);
  // The radius sums and mass shares of the sphere pairs from firstPair on, or of one pair.
  void FillPairs(const SphereArrays& spheres, std::size_t firstPair);
  static void FillPair(const SphereArrays& spheres, SpherePair& pair);
  // Items are numbered as the last Find saw them: its spheres, its points, then spheres added since.
  std::uint32_t ItemOfSphere(std::uint32_t sphere) const {
    return sphere < pairedSpheres_ ? sphere : sphere + pairedPoints_;
  }
  std::uint32_t ItemOfPoint(std::uint32_t point) const { return pairedSpheres_ + point; }
  bool IsPointItem(std::uint32_t item) const { return item >= pairedSpheres_ && item < pairedSpheres_ + pairedPoints_; }
  std::uint32_t SphereOfItem(std::uint32_t item) const { return item < pairedSpheres_ ? item : item - pairedPoints_; }
  void AnchorItem(std::uint32_t item, const glm::vec3& center, float reach);
  void DropPairsOfLoose();
  // Calls visit(other) for every item in reach of a re-anchored one: those still at their
  // anchors through the grid, then the re-anchored ones (the item itself among them).
  template <class Visit>
  void ForEachInReachOf(std::uint32_t item, Visit&& visit) const;
  void RepairSphere(std::uint32_t sphere, std::span<const BoxShape> boxes);
  void RepairPoint(std::uint32_t point);
  void AddPair(std::uint32_t sphere, std::uint32_t otherItem);

  SpatialGrid grid_;
  std::vector<glm::vec3> itemCenters_;  // each item's anchor: where it was last paired
  std::vector<float> itemExtents_;      // and its reach there: extent plus margin
  std::uint32_t pairedSpheres_ = 0;     // counts at the last Find
  std::uint32_t pairedPoints_ = 0;
  float largestGridReach_ = 0.0f;       // of the items in the grid
  // Items re-anchored since the last Find (not where the grid has them), and this Repair's.
  std::vector<std::uint32_t> movedItems_;
  std::vector<std::uint8_t> moved_;  // per item
  std::vector<std::uint8_t> loose_;  // per item, during a Repair
  std::size_t firstAdded_ = 0;
  // The items' centres, reaches and numbers in the grid's sorted order, so a query reads its
  // neighbours from consecutive memory, four at a time; padded for a last partial load.
  std::vector<float> sortedX_;
  std::vector<float> sortedY_;
  std::vector<float> sortedZ_;
  std::vector<float> sortedExtents_;
  std::vector<std::int32_t> sortedIds_;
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
