#include "physics/sphere_contact_batches.h"

#include <algorithm>
#include <cstring>

#include "compat/bit_cast.h"
#include "physics/contact_projection.h"
#include "physics/float_lanes.h"
#include "physics/ids.h"

namespace physics {
namespace {

static_assert(SphereContactBatches::kBatchWidth == kLaneCount, "a batch fills one set of lanes");

// x and y of a vec3 moved as one 8-byte word: two vectors' x and y fill a register in two loads.
using WordLanes = double __attribute__((vector_size(16)));
double LoadXY(const glm::vec3& v) {
  double xy;
  std::memcpy(&xy, &v, sizeof(xy));
  return xy;
}
void StoreXY(double xy, glm::vec3& v) { std::memcpy(&v, &xy, sizeof(xy)); }

// Four vec3s in, one register per axis out: x and y come in pairs and are shuffled apart,
// about half the instructions of filling each lane on its own.
Vec3Lanes Gather(const std::vector<glm::vec3>& column, const std::array<std::uint32_t, kLaneCount>& indices) {
  static_assert(kLaneCount == 4, "the shuffles below are written for four lanes");
  const glm::vec3& v0 = column[indices[0]];
  const glm::vec3& v1 = column[indices[1]];
  const glm::vec3& v2 = column[indices[2]];
  const glm::vec3& v3 = column[indices[3]];
  const auto xy01 = compat::bit_cast<FloatLanes>(WordLanes{LoadXY(v0), LoadXY(v1)});
  const auto xy23 = compat::bit_cast<FloatLanes>(WordLanes{LoadXY(v2), LoadXY(v3)});
  return {__builtin_shufflevector(xy01, xy23, 0, 2, 4, 6), __builtin_shufflevector(xy01, xy23, 1, 3, 5, 7),
          FloatLanes{v0.z, v1.z, v2.z, v3.z}};
}

FloatLanes Load(const std::array<float, kLaneCount>& values) {
  FloatLanes lanes;
  std::memcpy(&lanes, values.data(), sizeof(lanes));
  return lanes;
}

void Scatter(const Vec3Lanes& lanes, const std::array<std::uint32_t, kLaneCount>& indices,
             std::vector<glm::vec3>& column) {
  const auto xy01 = compat::bit_cast<WordLanes>(__builtin_shufflevector(lanes.x, lanes.y, 0, 4, 1, 5));
  const auto xy23 = compat::bit_cast<WordLanes>(__builtin_shufflevector(lanes.x, lanes.y, 2, 6, 3, 7));
  for (int lane = 0; lane < kLaneCount; ++lane) {
    glm::vec3& v = column[indices[static_cast<std::size_t>(lane)]];
    StoreXY(lane < 2 ? xy01[lane] : xy23[lane - 2], v);
    v.z = lanes.z[lane];
  }
}

// The anchors of a batch as lanes, and back.
struct LaneAnchors {
  Vec3Lanes offset;
  MaskLanes held;
};

LaneAnchors LoadAnchors(const SphereContactBatches::BatchAnchors& stored) {
  LaneAnchors lanes;
  std::memcpy(&lanes.offset.x, stored.x.data(), sizeof(FloatLanes));
  std::memcpy(&lanes.offset.y, stored.y.data(), sizeof(FloatLanes));
  std::memcpy(&lanes.offset.z, stored.z.data(), sizeof(FloatLanes));
  std::memcpy(&lanes.held, stored.held.data(), sizeof(MaskLanes));
  return lanes;
}

void StoreAnchors(const LaneAnchors& lanes, SphereContactBatches::BatchAnchors& stored) {
  std::memcpy(stored.x.data(), &lanes.offset.x, sizeof(FloatLanes));
  std::memcpy(stored.y.data(), &lanes.offset.y, sizeof(FloatLanes));
  std::memcpy(stored.z.data(), &lanes.offset.z, sizeof(FloatLanes));
  std::memcpy(stored.held.data(), &lanes.held, sizeof(MaskLanes));
}

}  // namespace

void SphereContactBatches::Build(std::span<const SpherePair> pairs, const SphereArrays& spheres,
                                 const AnchorCarry* carried) {
  ColorPairs(pairs, spheres.size());
  OrderOverlapsFirst(pairs, spheres);
  FillBatches(pairs);
  batchAnchors_.assign(batches_.size(), BatchAnchors{});
  overflowAnchors_.assign(overflow_.size(), HeldOffset{});
  if (carried != nullptr && !carried->Empty()) {
    CarryAnchors(*carried);
  }
}

void SphereContactBatches::RefreshShares(const SphereArrays& spheres) {
  for (Batch& batch : batches_) {
    for (std::size_t lane = 0; lane < kBatchWidth; ++lane) {
      ContactShares(spheres.solveInvMass[batch.a[lane]], spheres.solveInvMass[batch.b[lane]], batch.shareA[lane],
                    batch.shareB[lane]);
    }
  }
  for (SpherePair& pair : overflow_) {
    ContactShares(spheres.solveInvMass[pair.a], spheres.solveInvMass[pair.b], pair.shareA, pair.shareB);
  }
}

void SphereContactBatches::SaveAnchors(AnchorCarry& carry) const {
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    const BatchAnchors& anchors = batchAnchors_[i];
    for (std::size_t lane = 0; lane < kBatchWidth; ++lane) {
      if (anchors.held[lane] != 0) {
        carry.Save(batches_[i].a[lane], batches_[i].b[lane], {anchors.x[lane], anchors.y[lane], anchors.z[lane]});
      }
    }
  }
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    if (overflowAnchors_[k].held) {
      carry.Save(overflow_[k].a, overflow_[k].b, overflowAnchors_[k].offset);
    }
  }
}

// A spare lane repeats its colour's last pair, so it finds the same anchor as that pair's lane.
void SphereContactBatches::CarryAnchors(const AnchorCarry& carried) {
  glm::vec3 offset;
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    BatchAnchors& anchors = batchAnchors_[i];
    for (std::size_t lane = 0; lane < kBatchWidth; ++lane) {
      if (carried.Find(batches_[i].a[lane], batches_[i].b[lane], offset)) {
        anchors.x[lane] = offset.x;
        anchors.y[lane] = offset.y;
        anchors.z[lane] = offset.z;
        anchors.held[lane] = -1;
      }
    }
  }
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    overflowAnchors_[k].held = carried.Find(overflow_[k].a, overflow_[k].b, overflowAnchors_[k].offset);
  }
}

// First fit: each pair takes the lowest colour neither of its spheres has yet.
void SphereContactBatches::ColorPairs(std::span<const SpherePair> pairs, std::size_t sphereCount) {
  sphereColors_.assign(sphereCount, 0);
  pairColors_.resize(pairs.size());
  colorSizes_.fill(0);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    std::uint32_t& colorsA = sphereColors_[pairs[i].a];
    std::uint32_t& colorsB = sphereColors_[pairs[i].b];
    const std::uint32_t taken = colorsA | colorsB;
    const std::uint8_t color =
        taken == ~std::uint32_t{0} ? kOverflow : static_cast<std::uint8_t>(std::countr_one(taken));
    if (color != kOverflow) {
      colorsA |= std::uint32_t{1} << color;
      colorsB |= std::uint32_t{1} << color;
    }
    pairColors_[i] = color;
    ++colorSizes_[color];
  }
}

// Pairs apart at the start of the step mostly stay apart through its substeps. Overlapping and
// apart pairs come about equally often in a pile, so the partition is written without a branch
// on the kind.
void SphereContactBatches::OrderOverlapsFirst(std::span<const SpherePair> pairs, const SphereArrays& spheres) {
  pairOverlaps_.resize(pairs.size());
  std::uint32_t overlapCount = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const glm::vec3 delta = spheres.position[pairs[i].b] - spheres.position[pairs[i].a];
    const bool overlaps = glm::dot(delta, delta) < pairs[i].radiusSum * pairs[i].radiusSum;
    pairOverlaps_[i] = overlaps ? 1 : 0;
    overlapCount += overlaps ? 1 : 0;
  }
  fillOrder_.resize(pairs.size());
  std::uint32_t nextOverlapping = 0;
  std::uint32_t nextApart = overlapCount;
  for (std::uint32_t i = 0; i < pairs.size(); ++i) {
    const std::uint32_t overlaps = pairOverlaps_[i];
    fillOrder_[overlaps != 0 ? nextOverlapping : nextApart] = i;
    nextOverlapping += overlaps;
    nextApart += 1 - overlaps;
  }
}

// Lays the colours out one after another, each in ceil(size / kLaneCount) batches, and drops
// every pair, in fill order, into the next free lane of its colour. Pairs apart at the start
// then fill whole batches, which a substep can skip while none of their pairs touches.
void SphereContactBatches::FillBatches(std::span<const SpherePair> pairs) {
  constexpr std::uint32_t kLanes = kLaneCount;
  std::array<std::uint32_t, kColorCount> nextSlot{};  // per colour: first batch, times kLanes
  std::uint32_t batchCount = 0;
  for (int color = 0; color < kColorCount; ++color) {
    nextSlot[static_cast<std::size_t>(color)] = batchCount * kLanes;
    batchCount += (colorSizes_[static_cast<std::size_t>(color)] + kLanes - 1) / kLanes;
  }
  batches_.assign(batchCount, Batch{});
  solveOrder_.assign(static_cast<std::size_t>(batchCount) * kLanes, kInvalidSlot);
  overflow_.clear();
  std::vector<std::uint32_t> overflowOrder;
  for (const std::uint32_t i : fillOrder_) {
    if (pairColors_[i] == kOverflow) {
      overflow_.push_back(pairs[i]);
      overflowOrder.push_back(i);
      continue;
    }
    const std::uint32_t slot = nextSlot[pairColors_[i]]++;
    SetLane(batches_[slot / kLanes], slot % kLanes, pairs[i]);
    solveOrder_[slot] = i;
  }
  // The spare lanes of each colour's last batch take its last pair again.
  for (const std::uint32_t end : nextSlot) {
    for (std::uint32_t spare = end; spare % kLanes != 0; ++spare) {
      SetLane(batches_[spare / kLanes], spare % kLanes, pairs[solveOrder_[end - 1]]);
    }
  }
  std::erase(solveOrder_, kInvalidSlot);  // the unused lanes at the end of each colour
  solveOrder_.insert(solveOrder_.end(), overflowOrder.begin(), overflowOrder.end());
}

void SphereContactBatches::SetLane(Batch& batch, std::uint32_t lane, const SpherePair& pair) {
  batch.a[lane] = pair.a;
  batch.b[lane] = pair.b;
  batch.radiusSum[lane] = pair.radiusSum;
  batch.shareA[lane] = pair.shareA;
  batch.shareB[lane] = pair.shareB;
}

void SphereContactBatches::Solve(SphereArrays& spheres, float friction) {
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    SolveBatch(batches_[i], batchAnchors_[i], spheres, friction);
  }
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    SolvePair(overflow_[k], overflowAnchors_[k], spheres, friction);
  }
}

// No sphere appears in two different pairs of a batch, so all lanes read before any writes back.
// The same steps as ProjectContact, four lanes at once.
void SphereContactBatches::SolveBatch(const Batch& batch, BatchAnchors& anchors, SphereArrays& spheres,
                                      float friction) {
  Vec3Lanes a = Gather(spheres.position, batch.a);
  Vec3Lanes b = Gather(spheres.position, batch.b);
  Vec3Lanes normal;
  const FloatLanes penetration = SpherePenetration(a, b, Load(batch.radiusSum), normal);
  const MaskLanes touching = penetration > Broadcast<FloatLanes>(0.0f);
  // With no depth in any lane every lane's move is exactly zero and no lane is held: skip the
  // rest. Pairs apart at the start of the step fill batches of their own, so this goes the same
  // way for long runs.
  if (LaneBits(touching) == 0) {
    anchors.held = {};
    return;
  }
  LaneAnchors lanes = LoadAnchors(anchors);
  const Vec3Lanes start = Gather(spheres.previous, batch.b) - Gather(spheres.previous, batch.a);
  const Vec3Lanes held = Select(lanes.held, lanes.offset, start);
  MaskLanes sticks;
  const Vec3Lanes correction = ContactCorrection(normal, penetration, friction, held - (b - a), sticks);
  a = a - correction * Load(batch.shareA);
  b = b + correction * Load(batch.shareB);
  lanes.offset = b - a;
  lanes.held = sticks;
  StoreAnchors(lanes, anchors);
  Scatter(a, batch.a, spheres.position);
  Scatter(b, batch.b, spheres.position);
}

void SphereContactBatches::SolvePair(const SpherePair& pair, HeldOffset& anchor, SphereArrays& spheres,
                                     float friction) {
  glm::vec3 normal;
  const float penetration =
      SpherePenetration(spheres.position[pair.a], spheres.position[pair.b], pair.radiusSum, normal);
  ProjectContact(normal, penetration, friction, {spheres.position[pair.a], pair.shareA},
                 {spheres.position[pair.b], pair.shareB}, spheres.previous[pair.b] - spheres.previous[pair.a],
                 anchor);
}

}  // namespace physics
