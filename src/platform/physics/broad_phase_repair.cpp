/*
 * Re-pairs a few items between two full searches by giving them new anchors and rebuilding just
 * their pairs. Repair checks the budget, anchors all loose items, drops their old pairs, then
 * queries each one and appends what it finds. Queries read the grid of the last Find for items
 * still at their anchors and movedItems_ for the rest, so the moved_ flags and that list must
 * agree. The loose_ flags last for one Repair and decide which side adds a shared pair.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "physics/broad_phase.h"

namespace physics {
namespace {

bool InReach(const glm::vec3& a, float reachA, const glm::vec3& b, float reachB) {
  const glm::vec3 delta = b - a;
  const float reach = reachA + reachB;
  return glm::dot(delta, delta) < reach * reach;
}

}  // namespace

// With 320 items the share gives 20, so the minimum of 32 holds; with 1600 it gives 100.
std::size_t BroadPhase::MostMoved(std::size_t sphereCount) const {
  const std::size_t itemCount = static_cast<std::size_t>(pairedPoints_) + sphereCount;
  return std::max(kMinMoved, static_cast<std::size_t>(kMaxMovedShare * static_cast<float>(itemCount)));
}

bool BroadPhase::Repair(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points,
                        float dt, const WorldDef& def, std::span<const std::uint32_t> looseSpheres,
                        std::span<const std::uint32_t> loosePoints) {
  const std::size_t itemCount = static_cast<std::size_t>(pairedPoints_) + spheres.size();
  std::size_t moving = movedItems_.size();
  for (const std::uint32_t s : looseSpheres) {
    const std::uint32_t item = ItemOfSphere(s);
    // A sphere added since the arrays were last sized has no flag yet and counts as newly moved.
    // Items already re-anchored are in movedItems_ and must not count twice.
    moving += item >= moved_.size() || moved_[item] == 0 ? 1 : 0;
  }
  for (const std::uint32_t k : loosePoints) {
    moving += moved_[ItemOfPoint(k)] == 0 ? 1 : 0;
  }
  if (moving > MostMoved(spheres.size()) || pairedSpheres_ == 0) {
    return false;
  }
  itemCenters_.resize(itemCount);
  itemExtents_.resize(itemCount);
  moved_.resize(itemCount, 0);
  loose_.assign(itemCount, 0);
  const float gravityTravel = GravityTravel(dt, def);
  // Every loose item gets its anchor and flag before the first query, because queries read the
  // anchors of other loose items too.
  for (const std::uint32_t s : looseSpheres) {
    AnchorItem(ItemOfSphere(s), SphereCenter(spheres, s, dt),
               SphereExtent(spheres, s, dt, gravityTravel, def) + SphereMargin(spheres, s, dt, def));
  }
  for (const std::uint32_t k : loosePoints) {
    AnchorItem(ItemOfPoint(k), points.positions[k], points.extents[k] + def.pairMargin);
  }
  DropPairsOfLoose();
  // Taken after the drop has shortened the list, so the new sphere pairs are exactly its tail.
  firstAdded_ = spherePairs_.size();
  for (const std::uint32_t s : looseSpheres) {
    RepairSphere(s, boxes);
  }
  for (const std::uint32_t k : loosePoints) {
    RepairPoint(k);
  }
  FillPairs(spheres, firstAdded_);
  return true;
}

void BroadPhase::AnchorItem(std::uint32_t item, const glm::vec3& center, float reach) {
  itemCenters_[item] = center;
  itemExtents_[item] = reach;
  // Keeps movedItems_ free of duplicates over repeated Repairs; a second entry would make queries
  // visit the item twice and add its pairs twice.
  if (moved_[item] == 0) {
    moved_[item] = 1;
    movedItems_.push_back(item);
  }
  loose_[item] = 1;
}

// Every pair with a loose item is found again; the others keep their order.
void BroadPhase::DropPairsOfLoose() {
  std::erase_if(spherePairs_, [this](const SpherePair& pair) {
    return loose_[ItemOfSphere(pair.a)] != 0 || loose_[ItemOfSphere(pair.b)] != 0;
  });
  std::erase_if(pointPairs_, [this](const PointPair& pair) {
    return loose_[ItemOfSphere(pair.sphere)] != 0 || loose_[ItemOfPoint(pair.point)] != 0;
  });
  std::erase_if(boxPairs_, [this](const BoxPair& pair) { return loose_[ItemOfSphere(pair.sphere)] != 0; });
}

template <class Visit>
void BroadPhase::ForEachInReachOf(std::uint32_t item, Visit&& visit) const {
  const glm::vec3 center = itemCenters_[item];
  const float reach = itemExtents_[item];
  const std::span<const std::uint32_t> sorted = grid_.SortedItems();
  // The search allows for the largest reach in the grid, since a neighbour's own reach is known
  // only once it is visited.
  grid_.ForEachRunNear(center, reach + largestGridReach_, [&](std::uint32_t begin, std::uint32_t end) {
    for (std::uint32_t m = begin; m < end; ++m) {
      // The grid still holds a moved item at its old place, so it is skipped here and met in the
      // loop over movedItems_.
      if (moved_[sorted[m]] == 0 && InReach(center, reach, SortedCenter(m), sortedExtents_[m])) {
        visit(sorted[m]);
      }
    }
  });
  for (const std::uint32_t other : movedItems_) {
    if (InReach(center, reach, itemCenters_[other], itemExtents_[other])) {
      visit(other);
    }
  }
}

// A loose sphere pairs with every item in reach. A pair of two loose items is added once: by
// the lower loose sphere, or by the loose point.
void BroadPhase::RepairSphere(std::uint32_t sphere, std::span<const BoxShape> boxes) {
  const std::uint32_t item = ItemOfSphere(sphere);
  ForEachInReachOf(item, [&](std::uint32_t other) {
    // With spheres 3 and 7 both loose, the query of 3 adds the pair and that of 7 skips it.
    const bool addedByOther = loose_[other] != 0 && (IsPointItem(other) || SphereOfItem(other) < sphere);
    if (other != item && !addedByOther) {
      AddPair(sphere, other);
    }
  });
  const glm::vec3 center = itemCenters_[item];
  const float reach = itemExtents_[item];
  for (std::uint32_t b = 0; b < boxes.size(); ++b) {
    glm::vec3 normal;
    if (!boxes[b].IsSurelyFartherThan(center, reach) && boxes[b].SignedDistance(center, normal) < reach) {
      boxPairs_.push_back({sphere, b});
    }
  }
}

// A loose point pairs with spheres only.
void BroadPhase::RepairPoint(std::uint32_t point) {
  ForEachInReachOf(ItemOfPoint(point), [&](std::uint32_t other) {
    if (!IsPointItem(other)) {
      pointPairs_.push_back({SphereOfItem(other), point});
    }
  });
}

void BroadPhase::AddPair(std::uint32_t sphere, std::uint32_t otherItem) {
  if (IsPointItem(otherItem)) {
    pointPairs_.push_back({sphere, otherItem - pairedSpheres_});
  } else {
    // The zeros stand until FillPairs runs at the end of Repair.
    spherePairs_.push_back({sphere, SphereOfItem(otherItem), 0.0f, 0.0f, 0.0f});
  }
}

}  // namespace physics
