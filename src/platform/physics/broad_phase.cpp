#include "physics/broad_phase.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>

#include "physics/contact_projection.h"
#include "physics/float_lanes.h"
#include "physics/four_vec3.h"

namespace physics {
namespace {

// Small items reach at most this share of half a cell, so two in reach are less than a cell
// apart, with a margin for rounding in the cell coordinates of grids up to about 10^5 cells.
constexpr float kSmallExtentShare = 0.98f;
// Balls creeping in a settling pile (up to 0.6 units/s at 60 Hz) still count as small.
constexpr float kSlowTravel = 0.01f;

// The rules below come in one form for a sphere (Real = float) and for four in lanes (Real =
// FloatLanes), so both paths give the same bits.

// A sphere's reach at rest (radius and slack) and its travel in the step from the centre of it.
template <class Real>
Real ExtentOf(Real radius, Real speed, float dt, float gravityTravel, const WorldDef& def) {
  return radius + def.contactSlack + speed * (0.5f * dt) + gravityTravel;
}

// A sphere that travels further than the margin in a step will need new pairs in the next one
// whatever its margin; it is paired without one, so it does not pair with more than it can touch.
template <class Real>
Real MarginOf(Real speed, float dt, const WorldDef& def) {
  return Select(speed * dt <= def.pairMargin, Broadcast<Real>(def.pairMargin), Broadcast<Real>(0.0f));
}

// Whether an item's pairs still cover it: it has not outgrown its reach at its anchor, nor moved
// further from the anchor than the room left.
template <class Real>
auto Covers(Real reach, Real extent, Real movedSquared) {
  const Real room = reach - extent;
  return (room >= Broadcast<Real>(0.0f)) & (movedSquared <= room * room);
}

// TravelCenter, speed and ExtentOf of spheres first to first + 3.
struct FourSpheres {
  FourVec3 center;
  FloatLanes speed;
  FloatLanes extent;
};

[[gnu::always_inline]] inline FourSpheres MeasureFour(const SphereArrays& spheres, std::size_t first, float dt,
                                                      float gravityTravel, const WorldDef& def) {
  const FourVec3 velocity = LoadFour(&spheres.velocity[first]);
  FloatLanes radius;
  std::memcpy(&radius, &spheres.radius[first], sizeof(radius));
  const FloatLanes speed = Sqrt(LengthsSquared(velocity));
  return {LoadFour(&spheres.position[first]) + velocity * (0.5f * dt), speed,
          ExtentOf(radius, speed, dt, gravityTravel, def)};
}

}  // namespace

float BroadPhase::SphereMargin(const SphereArrays& spheres, std::size_t i, float dt, const WorldDef& def) {
  return MarginOf(glm::length(spheres.velocity[i]), dt, def);
}

float BroadPhase::SphereExtent(const SphereArrays& spheres, std::size_t i, float dt, float gravityTravel,
                               const WorldDef& def) {
  return ExtentOf(spheres.radius[i], glm::length(spheres.velocity[i]), dt, gravityTravel, def);
}


void BroadPhase::Find(const SphereArrays& spheres, std::span<const BoxShape> boxes, const PointSet& points, float dt,
                      const WorldDef& def) {
  spherePairs_.clear();
  pointPairs_.clear();
  boxPairs_.clear();
  movedItems_.clear();
  firstAdded_ = 0;
  // Without spheres there is nothing to pair, and nothing to keep: the first sphere calls a Find.
  const bool none = spheres.size() == 0;
  pairedSpheres_ = static_cast<std::uint32_t>(spheres.size());
  pairedPoints_ = none ? 0 : static_cast<std::uint32_t>(points.positions.size());
  if (none) {
    itemCenters_.clear();
    itemExtents_.clear();
    return;
  }
  GatherItems(spheres, points, dt, def);
  FindItemPairs(spheres);
  FindBoxPairs(spheres, boxes);
}

void BroadPhase::FillPairs(const SphereArrays& spheres, std::size_t firstPair) {
  for (std::size_t p = firstPair; p < spherePairs_.size(); ++p) {
    FillPair(spheres, spherePairs_[p]);
  }
}

void BroadPhase::FillPair(const SphereArrays& spheres, SpherePair& pair) {
  pair.radiusSum = spheres.radius[pair.a] + spheres.radius[pair.b];
  ContactShares(spheres.solveInvMass[pair.a], spheres.solveInvMass[pair.b], pair.shareA, pair.shareB);
}

void BroadPhase::GatherItems(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def) {
  const std::size_t count = spheres.size() + points.positions.size();
  itemCenters_.resize(count);
  itemExtents_.resize(count);
  const float gravityTravel = GravityTravel(dt, def);
  FloatLanes restingExtents{};
  std::size_t i = 0;
  for (; i + 4 <= spheres.size(); i += 4) {
    const FourSpheres four = MeasureFour(spheres, i, dt, gravityTravel, def);
    StoreFour(four.center, &itemCenters_[i]);
    const FloatLanes reach = four.extent + MarginOf(four.speed, dt, def);
    std::memcpy(&itemExtents_[i], &reach, sizeof(reach));
    FloatLanes radius;
    std::memcpy(&radius, &spheres.radius[i], sizeof(radius));
    restingExtents = Max(restingExtents, radius + def.contactSlack + def.pairMargin);
  }
  float largestRestingExtent = 0.0f;
  for (int lane = 0; lane < kLaneCount; ++lane) {
    largestRestingExtent = std::max(largestRestingExtent, restingExtents[lane]);
  }
  for (; i < spheres.size(); ++i) {
    largestRestingExtent = std::max(largestRestingExtent, spheres.radius[i] + def.contactSlack + def.pairMargin);
    itemCenters_[i] = SphereCenter(spheres, i, dt);
    itemExtents_[i] = SphereExtent(spheres, i, dt, gravityTravel, def) + SphereMargin(spheres, i, dt, def);
  }
  for (std::size_t k = 0; k < points.positions.size(); ++k) {
    itemCenters_[spheres.size() + k] = points.positions[k];
    itemExtents_[spheres.size() + k] = points.extents[k] + def.pairMargin;
  }
  largestGridReach_ = itemExtents_.empty() ? 0.0f : *std::max_element(itemExtents_.begin(), itemExtents_.end());
  moved_.assign(count, 0);
  // Cells wide enough that items resting or moving slowly count as small (see FindItemPairs).
  grid_.Build(itemCenters_, 2.0f * (largestRestingExtent + gravityTravel + kSlowTravel) / kSmallExtentShare,
              spheres.size());
}

// Spheres paired at the last Find are their own items, so their anchors lie in a row and are
// checked four at a time, with the same arithmetic as the one-by-one check of the rest.
bool BroadPhase::FindLoose(const SphereArrays& spheres, const PointSet& points, float dt, const WorldDef& def,
                           std::vector<std::uint32_t>& looseSpheres, std::vector<std::uint32_t>& loosePoints) const {
  looseSpheres.clear();
  loosePoints.clear();
  const std::size_t mostLoose = MostMoved(spheres.size());
  const auto covered = [this](std::uint32_t item, const glm::vec3& center, float extent) {
    const glm::vec3 moved = center - itemCenters_[item];
    return Covers(itemExtents_[item], extent, glm::dot(moved, moved)) != 0;
  };
  const float gravityTravel = GravityTravel(dt, def);
  const auto sphereCount = static_cast<std::uint32_t>(spheres.size());
  const std::uint32_t ownItems = std::min(pairedSpheres_, sphereCount);
  std::uint32_t s = 0;
  for (; s + 4 <= ownItems; s += 4) {
    const FourSpheres four = MeasureFour(spheres, s, dt, gravityTravel, def);
    FloatLanes reach;
    std::memcpy(&reach, &itemExtents_[s], sizeof(reach));
    const MaskLanes inRoom = Covers(reach, four.extent, LengthsSquared(four.center - LoadFour(&itemCenters_[s])));
    const unsigned loose = ~LaneBits(inRoom) & 0xfu;
    for (std::uint32_t lane = 0; lane < 4; ++lane) {
      if ((loose >> lane & 1u) != 0) {
        looseSpheres.push_back(s + lane);
      }
    }
    if (looseSpheres.size() > mostLoose) {
      return false;
    }
  }
  for (; s < sphereCount; ++s) {
    const std::uint32_t item = ItemOfSphere(s);
    if (item >= itemCenters_.size() ||
        !covered(item, SphereCenter(spheres, s, dt), SphereExtent(spheres, s, dt, gravityTravel, def))) {
      looseSpheres.push_back(s);
    }
  }
  for (std::uint32_t k = 0; k < points.positions.size() && k < pairedPoints_; ++k) {
    if (!covered(ItemOfPoint(k), points.positions[k], points.extents[k])) {
      loosePoints.push_back(k);
    }
  }
  return looseSpheres.size() + loosePoints.size() <= mostLoose;
}

void BroadPhase::SortItemsByCell() {
  const std::span<const std::uint32_t> sorted = grid_.SortedItems();
  const std::size_t padded = sorted.size() + kLaneCount - 1;
  sortedX_.assign(padded, 0.0f);
  sortedY_.assign(padded, 0.0f);
  sortedZ_.assign(padded, 0.0f);
  sortedExtents_.assign(padded, 0.0f);
  sortedIds_.assign(padded, 0);
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const glm::vec3& center = itemCenters_[sorted[k]];
    sortedX_[k] = center.x;
    sortedY_[k] = center.y;
    sortedZ_[k] = center.z;
    sortedExtents_[k] = itemExtents_[sorted[k]];
    sortedIds_[k] = static_cast<std::int32_t>(sorted[k]);
  }
}

// Two small items (extent up to kSmallExtentShare of half a cell) in reach lie in the same or
// neighbouring cells, so small items scan only the half of their neighbourhood ahead of them
// and meet each such pair once. A larger item queries everything within twice its extent and
// keeps the pairs it owns: every small item, and larger ones with a smaller extent (ties: the
// lower index).
void BroadPhase::FindItemPairs(const SphereArrays& spheres) {
  SortItemsByCell();
  candidateCount_ = 0;
  const float smallExtent = 0.5f * kSmallExtentShare * grid_.CellSize();
  const auto sphereCount = static_cast<std::uint32_t>(spheres.size());
  const std::uint32_t itemCount = static_cast<std::uint32_t>(grid_.SortedItems().size());
  for (std::uint32_t k = 0; k < itemCount; ++k) {
    const float extent = sortedExtents_[k];
    const auto appendSmall = [&](std::uint32_t begin, std::uint32_t end) {
      AppendCandidates<true>(k, begin, end, sphereCount, smallExtent);
    };
    if (!(extent <= smallExtent)) {  // a larger item (or a non-finite one)
      grid_.ForEachRunNear(SortedCenter(k), 2.0f * extent, [&](std::uint32_t begin, std::uint32_t end) {
        AppendCandidates<false>(k, begin, end, sphereCount, smallExtent);
      });
    } else if (static_cast<std::uint32_t>(sortedIds_[k]) < sphereCount) {
      grid_.ForEachForwardRun(k, appendSmall);
    } else {
      grid_.ForEachForwardLowRun(k, appendSmall);  // a point pairs with spheres only
    }
  }
  SplitCandidates(spheres);
}

// Tests the query item against one run of neighbours four at a time, keeping the pairs it owns
// that are in reach and not point-point. About half the neighbours fail these tests at random,
// so the lanes are tested without branches and only the kept ones are written.
template <bool kSmall>
[[gnu::always_inline]] inline void BroadPhase::AppendCandidates(std::uint32_t query, std::uint32_t begin,
                                                                std::uint32_t end, std::uint32_t sphereCount,
                                                                float smallExtent) {
  if (begin >= end) {
    return;
  }
  const std::size_t needed = candidateCount_ + (end - begin) + kLaneCount;
  if (needed > candidates_.size()) {
    candidates_.resize(2 * needed);
  }
  const auto i = static_cast<std::uint32_t>(sortedIds_[query]);
  const FloatLanes extentI = Broadcast<FloatLanes>(sortedExtents_[query]);
  const FloatLanes x = Broadcast<FloatLanes>(sortedX_[query]);
  const FloatLanes y = Broadcast<FloatLanes>(sortedY_[query]);
  const FloatLanes z = Broadcast<FloatLanes>(sortedZ_[query]);
  const MaskLanes queryIsSphere = MaskLanes{} + (i < sphereCount ? -1 : 0);
  const MaskLanes idI = MaskLanes{} + static_cast<std::int32_t>(i);
  const MaskLanes firstPoint = MaskLanes{} + static_cast<std::int32_t>(sphereCount);
  const MaskLanes lastInRun = MaskLanes{} + static_cast<std::int32_t>(end - 1);
  const MaskLanes laneOffsets{0, 1, 2, 3};
  ItemPair* out = candidates_.data();
  std::size_t count = candidateCount_;
  for (std::uint32_t m = begin; m < end; m += kLaneCount) {
    FloatLanes dx;
    FloatLanes dy;
    FloatLanes dz;
    FloatLanes extentJ;
    MaskLanes j;
    std::memcpy(&dx, &sortedX_[m], sizeof(dx));
    std::memcpy(&dy, &sortedY_[m], sizeof(dy));
    std::memcpy(&dz, &sortedZ_[m], sizeof(dz));
    std::memcpy(&extentJ, &sortedExtents_[m], sizeof(extentJ));
    std::memcpy(&j, &sortedIds_[m], sizeof(j));
    dx -= x;
    dy -= y;
    dz -= z;
    const FloatLanes reach = extentI + extentJ;
    const MaskLanes inRun = (MaskLanes{} + static_cast<std::int32_t>(m)) + laneOffsets <= lastInRun;
    const MaskLanes inReach = dx * dx + dy * dy + dz * dz < reach * reach;
    MaskLanes kept;
    if constexpr (kSmall) {
      // The forward runs never hold the query itself, and a point's hold only spheres.
      kept = inRun & inReach & (extentJ <= Broadcast<FloatLanes>(smallExtent));
    } else {
      const MaskLanes hasSphere = queryIsSphere | (j < firstPoint);
      const MaskLanes owned = (extentJ < extentI) | ((extentJ == extentI) & (j > idI));
      kept = inRun & inReach & hasSphere & owned;
    }
    // Every lane written, the next one over it where this one is not kept: how many are kept
    // is a coin toss for the branch predictor.
    const unsigned bits = LaneBits(kept);
    for (std::uint32_t lane = 0; lane < kLaneCount; ++lane) {
      out[count] = {i, static_cast<std::uint32_t>(j[lane])};
      count += (bits >> lane) & 1u;
    }
  }
  candidateCount_ = count;
}

void BroadPhase::SplitCandidates(const SphereArrays& spheres) {
  const std::size_t sphereCount = spheres.size();
  const auto isPoint = [sphereCount](std::uint32_t item) { return item >= sphereCount; };
  for (std::size_t c = 0; c < candidateCount_; ++c) {
    const auto [i, j] = candidates_[c];
    if (!isPoint(i) && !isPoint(j)) {
      SpherePair pair{i, j, 0.0f, 0.0f, 0.0f};
      FillPair(spheres, pair);
      spherePairs_.push_back(pair);
    } else if (isPoint(j)) {
      pointPairs_.push_back({i, static_cast<std::uint32_t>(j - sphereCount)});
    } else {
      pointPairs_.push_back({j, static_cast<std::uint32_t>(i - sphereCount)});
    }
  }
}

// Each box's cheap bounds test (BoxShape::IsSurelyFartherThan, with the same arithmetic) runs
// on four spheres at once; the few that pass take the exact test in sphere order.
void BroadPhase::FindBoxPairs(const SphereArrays& spheres, std::span<const BoxShape> boxes) {
  const auto count = static_cast<std::uint32_t>(spheres.size());
  const auto addIfTouching = [&](std::uint32_t s, std::uint32_t b) {
    glm::vec3 normal;
    if (boxes[b].SignedDistance(itemCenters_[s], normal) < itemExtents_[s]) {
      boxPairs_.push_back({s, b});
    }
  };
  for (std::uint32_t b = 0; b < boxes.size(); ++b) {
    const FourVec3 center = RepeatFour(boxes[b].center);
    const FourVec3 bounds = RepeatFour(boxes[b].boundsHalfExtents);
    std::uint32_t s = 0;
    for (; s + 4 <= count; s += 4) {
      const FourVec3 outside = Max(Abs(LoadFour(&itemCenters_[s]) - center) - bounds, FourVec3{});
      FloatLanes extents;
      std::memcpy(&extents, &itemExtents_[s], sizeof(extents));
      const unsigned near = LaneBits(~(LengthsSquared(outside) >= extents * extents));
      for (std::uint32_t lane = 0; lane < 4; ++lane) {
        if ((near >> lane & 1u) != 0) {
          addIfTouching(s + lane, b);
        }
      }
    }
    for (; s < count; ++s) {
      if (!boxes[b].IsSurelyFartherThan(itemCenters_[s], itemExtents_[s])) {
        addIfTouching(s, b);
      }
    }
  }
}

}  // namespace physics
