#include "physics/sphere_contact_batches.h"

#include <algorithm>
#include <cstring>

#include "compat/bit_cast.h"
#include "physics/contact_projection.h"
#include "physics/counting_sort.h"
#include "physics/float_lanes.h"
#include "physics/ids.h"
#include "physics/lane_instructions.h"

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

// Four vec3s' x and y in, one register per axis out: they come in pairs and are shuffled apart,
// about half the instructions of filling each lane on its own.
Vec2Lanes GatherXY(const glm::vec3* column, const std::array<std::uint32_t, kLaneCount>& indices) {
  static_assert(kLaneCount == 4, "the shuffles below are written for four lanes");
  const auto xy01 = compat::bit_cast<FloatLanes>(WordLanes{LoadXY(column[indices[0]]), LoadXY(column[indices[1]])});
  const auto xy23 = compat::bit_cast<FloatLanes>(WordLanes{LoadXY(column[indices[2]]), LoadXY(column[indices[3]])});
  return {__builtin_shufflevector(xy01, xy23, 0, 2, 4, 6), __builtin_shufflevector(xy01, xy23, 1, 3, 5, 7)};
}

void ScatterXY(const Vec2Lanes& lanes, const std::array<std::uint32_t, kLaneCount>& indices, glm::vec3* column) {
  const auto xy01 = compat::bit_cast<WordLanes>(__builtin_shufflevector(lanes.x, lanes.y, 0, 4, 1, 5));
  const auto xy23 = compat::bit_cast<WordLanes>(__builtin_shufflevector(lanes.x, lanes.y, 2, 6, 3, 7));
  StoreXY(xy01[0], column[indices[0]]);
  StoreXY(xy01[1], column[indices[1]]);
  StoreXY(xy23[0], column[indices[2]]);
  StoreXY(xy23[1], column[indices[3]]);
}

// How the batch kernel reads and writes the bodies and the anchors: all three axes, or x and y
// alone while every body lies in one plane and stays there (z then never changes).
template <class Vec>
struct Axes;

template <>
struct Axes<Vec3Lanes> {
  static Vec3Lanes Gather(const glm::vec3* column, const std::array<std::uint32_t, kLaneCount>& indices) {
    const Vec2Lanes xy = GatherXY(column, indices);
    return {xy.x, xy.y,
            FloatLanes{column[indices[0]].z, column[indices[1]].z, column[indices[2]].z, column[indices[3]].z}};
  }
  static void Scatter(const Vec3Lanes& lanes, const std::array<std::uint32_t, kLaneCount>& indices,
                      glm::vec3* column) {
    ScatterXY({lanes.x, lanes.y}, indices, column);
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
      column[indices[lane]].z = lanes.z[static_cast<int>(lane)];
    }
  }
  static Vec3Lanes LoadOffset(const SphereContactBatches::BatchAnchors& anchors) {
    return {Load(anchors.x), Load(anchors.y), Load(anchors.z)};
  }
  static void StoreOffset(const Vec3Lanes& offset, SphereContactBatches::BatchAnchors& anchors) {
    Store(offset.x, anchors.x);
    Store(offset.y, anchors.y);
    Store(offset.z, anchors.z);
  }
};

template <>
struct Axes<Vec2Lanes> {
  static Vec2Lanes Gather(const glm::vec3* column, const std::array<std::uint32_t, kLaneCount>& indices) {
    return GatherXY(column, indices);
  }
  static void Scatter(const Vec2Lanes& lanes, const std::array<std::uint32_t, kLaneCount>& indices,
                      glm::vec3* column) {
    ScatterXY(lanes, indices, column);
  }
  static Vec2Lanes LoadOffset(const SphereContactBatches::BatchAnchors& anchors) {
    return {Load(anchors.x), Load(anchors.y)};
  }
  // In the plane an offset's z is b.z - a.z = +0, as the full solve stores it.
  static void StoreOffset(const Vec2Lanes& offset, SphereContactBatches::BatchAnchors& anchors) {
    Store(offset.x, anchors.x);
    Store(offset.y, anchors.y);
    Store(Broadcast<FloatLanes>(0.0f), anchors.z);
  }
};

MaskLanes LoadHeld(const SphereContactBatches::BatchAnchors& anchors) {
  MaskLanes held;
  std::memcpy(&held, anchors.held.data(), sizeof(held));
  return held;
}

void StoreHeld(MaskLanes held, SphereContactBatches::BatchAnchors& anchors) {
  std::memcpy(anchors.held.data(), &held, sizeof(held));
}

// Two batches' lanes side by side in eight: the first batch's in lanes 0 to 3.
template <class Wide, class Four>
Wide JoinHalves(Four first, Four second) {
  return __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7);
}
template <class Four, class Wide>
Four FirstHalf(Wide lanes) {
  return __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3);
}
template <class Four, class Wide>
Four SecondHalf(Wide lanes) {
  return __builtin_shufflevector(lanes, lanes, 4, 5, 6, 7);
}

// The four-lane Axes, two batches at a time.
template <class Wide>
struct WideAxes;

template <class Lanes>
struct WideAxes<Vec3LanesOf<Lanes>> {
  using Four = Axes<Vec3Lanes>;
  using Indices = std::array<std::uint32_t, kLaneCount>;
  static WideVec3Lanes Gather(const glm::vec3* column, const Indices& first, const Indices& second) {
    const Vec3Lanes a = Four::Gather(column, first);
    const Vec3Lanes b = Four::Gather(column, second);
    return {JoinHalves<WideFloatLanes>(a.x, b.x), JoinHalves<WideFloatLanes>(a.y, b.y), JoinHalves<WideFloatLanes>(a.z, b.z)};
  }
  static Vec3Lanes Half(const WideVec3Lanes& lanes, bool second) {
    return second ? Vec3Lanes{SecondHalf<FloatLanes>(lanes.x), SecondHalf<FloatLanes>(lanes.y),
                              SecondHalf<FloatLanes>(lanes.z)}
                  : Vec3Lanes{FirstHalf<FloatLanes>(lanes.x), FirstHalf<FloatLanes>(lanes.y),
                              FirstHalf<FloatLanes>(lanes.z)};
  }
  static WideVec3Lanes Join(const Vec3Lanes& first, const Vec3Lanes& second) {
    return {JoinHalves<WideFloatLanes>(first.x, second.x), JoinHalves<WideFloatLanes>(first.y, second.y),
            JoinHalves<WideFloatLanes>(first.z, second.z)};
  }
};

template <class Lanes>
struct WideAxes<Vec2LanesOf<Lanes>> {
  using Four = Axes<Vec2Lanes>;
  using Indices = std::array<std::uint32_t, kLaneCount>;
  static WideVec2Lanes Gather(const glm::vec3* column, const Indices& first, const Indices& second) {
    const Vec2Lanes a = Four::Gather(column, first);
    const Vec2Lanes b = Four::Gather(column, second);
    return {JoinHalves<WideFloatLanes>(a.x, b.x), JoinHalves<WideFloatLanes>(a.y, b.y)};
  }
  static Vec2Lanes Half(const WideVec2Lanes& lanes, bool second) {
    return second ? Vec2Lanes{SecondHalf<FloatLanes>(lanes.x), SecondHalf<FloatLanes>(lanes.y)}
                  : Vec2Lanes{FirstHalf<FloatLanes>(lanes.x), FirstHalf<FloatLanes>(lanes.y)};
  }
  static WideVec2Lanes Join(const Vec2Lanes& first, const Vec2Lanes& second) {
    return {JoinHalves<WideFloatLanes>(first.x, second.x), JoinHalves<WideFloatLanes>(first.y, second.y)};
  }
};

// No sphere appears in two different pairs of a batch, so all lanes read before any writes back.
// The same steps as ProjectContact, four lanes at once.
template <class Vec>
void SolveBatch(const SphereContactBatches::Batch& batch, SphereContactBatches::BatchAnchors& anchors,
                glm::vec3* positions, const glm::vec3* previous, float friction) {
  using A = Axes<Vec>;
  Vec a = A::Gather(positions, batch.a);
  Vec b = A::Gather(positions, batch.b);
  const FloatLanes radiusSum = Load(batch.radiusSum);
  // Clearly apart in every lane (see kApartMargin): every lane's move is exactly zero and no lane
  // is held. Pairs apart when the batches were built fill batches of their own, so this goes the
  // same way for long runs.
  const Vec delta = b - a;
  if (LaneBits(Dot(delta, delta) < radiusSum * radiusSum * kApartMargin) == 0) {
    StoreHeld(MaskLanes{}, anchors);
    return;
  }
  Vec normal;
  const FloatLanes penetration = SpherePenetration(a, b, radiusSum, normal);
  const MaskLanes held = LoadHeld(anchors);
  const Vec heldOffset = A::LoadOffset(anchors);
  // The offsets at the start of the substep are needed only where a touching lane is not held.
  const unsigned touching = LaneBits(penetration > Broadcast<FloatLanes>(0.0f));
  const Vec start = (touching & ~LaneBits(held)) != 0
                        ? A::Gather(previous, batch.b) - A::Gather(previous, batch.a)
                        : heldOffset;
  MaskLanes sticks;
  const Vec correction =
      ContactCorrection(normal, penetration, friction, Select(held, heldOffset, start) - delta, sticks);
  a = a - correction * Load(batch.shareA);
  b = b + correction * Load(batch.shareB);
  A::StoreOffset(b - a, anchors);
  StoreHeld(sticks, anchors);
  A::Scatter(a, batch.a, positions);
  A::Scatter(b, batch.b, positions);
}

// Two batches of one colour at once, eight lanes: they share no sphere, so this is SolveBatch on
// each, lane for lane the same operations. Where SolveBatch would take a shortcut for one batch
// alone (every lane clearly apart; no touching lane without an anchor), the pair takes it per
// half, so each half comes out bit for bit as its batch solved alone.
template <class Vec4, class Wide>
[[gnu::always_inline]] inline void SolveBatchPair(const SphereContactBatches::Batch& first,
                                                  SphereContactBatches::BatchAnchors& firstAnchors,
                                                  const SphereContactBatches::Batch& second,
                                                  SphereContactBatches::BatchAnchors& secondAnchors,
                                                  glm::vec3* positions, const glm::vec3* previous, float friction) {
  using A = WideAxes<Wide>;
  using Four = Axes<Vec4>;
  Wide a = A::Gather(positions, first.a, second.a);
  Wide b = A::Gather(positions, first.b, second.b);
  const WideFloatLanes radiusSum = JoinHalves<WideFloatLanes>(Load(first.radiusSum), Load(second.radiusSum));
  const Wide delta = b - a;
  const unsigned near = LaneBits(Dot(delta, delta) < radiusSum * radiusSum * kApartMargin);
  if ((near & 0xFu) == 0 || (near >> 4) == 0) {
    SolveBatch<Vec4>(first, firstAnchors, positions, previous, friction);
    SolveBatch<Vec4>(second, secondAnchors, positions, previous, friction);
    return;
  }
  Wide normal;
  const WideFloatLanes penetration = SpherePenetration(a, b, radiusSum, normal);
  const WideMaskLanes held = JoinHalves<WideMaskLanes>(LoadHeld(firstAnchors), LoadHeld(secondAnchors));
  const Wide heldOffset = A::Join(Four::LoadOffset(firstAnchors), Four::LoadOffset(secondAnchors));
  const unsigned unheldTouching = LaneBits(penetration > Broadcast<WideFloatLanes>(0.0f)) & ~LaneBits(held);
  Wide start = heldOffset;
  if (unheldTouching != 0) {
    const WideMaskLanes halves = JoinHalves<WideMaskLanes>(MaskLanes{} + ((unheldTouching & 0xFu) != 0 ? -1 : 0),
                                                           MaskLanes{} + ((unheldTouching >> 4) != 0 ? -1 : 0));
    start = Select<WideFloatLanes>(halves,
                                   A::Gather(previous, first.b, second.b) -
                                       A::Gather(previous, first.a, second.a),
                                   heldOffset);
  }
  WideMaskLanes sticks;
  const Wide correction =
      ContactCorrection(normal, penetration, friction, Select<WideFloatLanes>(held, heldOffset, start) - delta, sticks);
  a = a - correction * JoinHalves<WideFloatLanes>(Load(first.shareA), Load(second.shareA));
  b = b + correction * JoinHalves<WideFloatLanes>(Load(first.shareB), Load(second.shareB));
  const Wide offset = b - a;
  Four::StoreOffset(A::Half(offset, false), firstAnchors);
  Four::StoreOffset(A::Half(offset, true), secondAnchors);
  StoreHeld(FirstHalf<MaskLanes>(sticks), firstAnchors);
  StoreHeld(SecondHalf<MaskLanes>(sticks), secondAnchors);
  Four::Scatter(A::Half(a, false), first.a, positions);
  Four::Scatter(A::Half(a, true), second.a, positions);
  Four::Scatter(A::Half(b, false), first.b, positions);
  Four::Scatter(A::Half(b, true), second.b, positions);
}

// Colour by colour, its batches two at a time, a last odd one alone.
template <class Vec4, class Wide>
[[gnu::always_inline]] inline void SolveBatchPairs(std::span<const SphereContactBatches::Batch> batches,
                                                   std::span<SphereContactBatches::BatchAnchors> anchors,
                                                   std::span<const std::uint32_t> colorEnds, glm::vec3* positions,
                                                   const glm::vec3* previous, float friction) {
  constexpr std::uint32_t kLanes = kLaneCount;
  std::size_t begin = 0;
  for (const std::uint32_t endLane : colorEnds) {
    const std::size_t end = (endLane + kLanes - 1) / kLanes;
    std::size_t i = begin;
    for (; i + 1 < end; i += 2) {
      SolveBatchPair<Vec4, Wide>(batches[i], anchors[i], batches[i + 1], anchors[i + 1], positions, previous, friction);
    }
    if (i < end) {
      SolveBatch<Vec4>(batches[i], anchors[i], positions, previous, friction);
    }
    begin = end;
  }
}

#if ROPEFALL_HAS_AVX2_BUILD
ROPEFALL_AVX2 void SolveBatchPairsAvx2(std::span<const SphereContactBatches::Batch> batches,
                                       std::span<SphereContactBatches::BatchAnchors> anchors,
                                       std::span<const std::uint32_t> colorEnds, glm::vec3* positions,
                                       const glm::vec3* previous, float friction) {
  SolveBatchPairs<Vec3Lanes, WideVec3Lanes>(batches, anchors, colorEnds, positions, previous, friction);
}

ROPEFALL_AVX2 void SolveBatchPairsInPlaneAvx2(std::span<const SphereContactBatches::Batch> batches,
                                              std::span<SphereContactBatches::BatchAnchors> anchors,
                                              std::span<const std::uint32_t> colorEnds, glm::vec3* positions,
                                              const glm::vec3* previous, float friction) {
  SolveBatchPairs<Vec2Lanes, WideVec2Lanes>(batches, anchors, colorEnds, positions, previous, friction);
}
#endif

}  // namespace

// A colour's spare lanes are those after its last pair up to the end of its last batch.
template <class Visit>
void SphereContactBatches::ForEachSpareLane(Visit&& visit) const {
  for (const std::uint32_t end : colorEnds_) {
    for (std::uint32_t spare = end; spare % kBatchWidth != 0; ++spare) {
      visit(spare, end - 1);
    }
  }
}

void SphereContactBatches::Build(std::span<const SpherePair> pairs, const SphereArrays& spheres,
                                 std::span<const HeldContact> carried) {
  ColorAndOrderPairs(pairs, spheres);
  FillBatches(pairs);
  batchAnchors_.assign(batches_.size(), BatchAnchors{});
  overflowAnchors_.assign(overflow_.size(), HeldOffset{});
  if (!carried.empty()) {
    IndexPairsByLowSphere(pairs, spheres.size());
    CarryAnchors(pairs, carried);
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

// About one lane in five holds, so every lane is written and only the held ones are kept.
void SphereContactBatches::SaveAnchors(std::vector<HeldContact>& held) const {
  held.resize(slotPairs_.size() + overflow_.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    const Batch& batch = batches_[i];
    const BatchAnchors& anchors = batchAnchors_[i];
    for (std::size_t lane = 0; lane < kBatchWidth; ++lane) {
      held[count] = {batch.a[lane], batch.b[lane], {anchors.x[lane], anchors.y[lane], anchors.z[lane]}};
      count += anchors.held[lane] != 0 ? 1 : 0;
    }
  }
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    held[count] = {overflow_[k].a, overflow_[k].b, overflowAnchors_[k].offset};
    count += overflowAnchors_[k].held ? 1 : 0;
  }
  held.resize(count);
}

void SphereContactBatches::Repair(std::span<const std::uint8_t> looseSphere, std::span<const SpherePair> added) {
  const auto loose = [looseSphere](std::uint32_t sphere) { return sphere < looseSphere.size() && looseSphere[sphere] != 0; };
  repairCarry_.Clear(looseSphere.size());
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    Batch& batch = batches_[i];
    BatchAnchors& anchors = batchAnchors_[i];
    for (std::size_t lane = 0; lane < kBatchWidth; ++lane) {
      if (!loose(batch.a[lane]) && !loose(batch.b[lane])) {
        continue;
      }
      if (anchors.held[lane] != 0) {
        repairCarry_.Save(batch.a[lane], batch.b[lane], {anchors.x[lane], anchors.y[lane], anchors.z[lane]});
      }
      batch.radiusSum[lane] = 0.0f;
      batch.shareA[lane] = 0.0f;
      batch.shareB[lane] = 0.0f;
      anchors.held[lane] = 0;
    }
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    if (loose(overflow_[k].a) || loose(overflow_[k].b)) {
      if (overflowAnchors_[k].held) {
        repairCarry_.Save(overflow_[k].a, overflow_[k].b, overflowAnchors_[k].offset);
      }
      continue;
    }
    overflow_[kept] = overflow_[k];
    overflowAnchors_[kept] = overflowAnchors_[k];
    ++kept;
  }
  overflow_.resize(kept);
  overflowAnchors_.resize(kept);
  for (const SpherePair& pair : added) {
    HeldOffset anchor;
    anchor.held = repairCarry_.Find(pair.a, pair.b, anchor.offset);
    overflow_.push_back(pair);
    overflowAnchors_.push_back(anchor);
  }
}

void SphereContactBatches::IndexPairsByLowSphere(std::span<const SpherePair> pairs, std::size_t sphereCount) {
  lowPairs_.resize(pairs.size());
  lowPairHighs_.resize(pairs.size());
  CountingSort(
      pairs.size(), sphereCount, [&](std::size_t p) { return std::min(pairs[p].a, pairs[p].b); }, lowStart_,
      [&](std::size_t p, std::uint32_t position) {
        lowPairs_[position] = static_cast<std::uint32_t>(p);
        lowPairHighs_[position] = std::max(pairs[p].a, pairs[p].b);
      });
}

// Each contact held before the rebuild finds its pair among those of its lower sphere (a few),
// which takes the anchor if its spheres are still near touching; a spare lane then copies the
// lane of the pair it repeats. Only the held contacts (about one pair in five) are looked up.
void SphereContactBatches::CarryAnchors(std::span<const SpherePair> pairs, std::span<const HeldContact> carried) {
  for (const HeldContact& contact : carried) {
    const std::uint32_t low = std::min(contact.a, contact.b);
    const std::uint32_t high = std::max(contact.a, contact.b);
    if (low + 2 >= lowStart_.size()) {  // not a sphere of this build
      continue;
    }
    for (std::uint32_t q = lowStart_[low]; q < lowStart_[low + 1]; ++q) {
      if (lowPairHighs_[q] != high) {
        continue;
      }
      const std::uint32_t p = lowPairs_[q];
      if (pairNear_[p] != 0) {
        const glm::vec3 offset = pairs[p].a == contact.a ? contact.offset : -contact.offset;
        const std::uint32_t slot = pairSlots_[p];
        if ((slot & kOverflowPair) != 0) {
          overflowAnchors_[slot & ~kOverflowPair] = {offset, true};
        } else {
          BatchAnchors& anchors = batchAnchors_[slot / kBatchWidth];
          const std::size_t lane = slot % kBatchWidth;
          anchors.x[lane] = offset.x;
          anchors.y[lane] = offset.y;
          anchors.z[lane] = offset.z;
          anchors.held[lane] = -1;
        }
      }
      break;
    }
  }
  ForEachSpareLane([&](std::uint32_t spare, std::uint32_t from) {
    const BatchAnchors& source = batchAnchors_[from / kBatchWidth];
    BatchAnchors& anchors = batchAnchors_[spare / kBatchWidth];
    const std::size_t lane = spare % kBatchWidth;
    anchors.x[lane] = source.x[from % kBatchWidth];
    anchors.y[lane] = source.y[from % kBatchWidth];
    anchors.z[lane] = source.z[from % kBatchWidth];
    anchors.held[lane] = source.held[from % kBatchWidth];
  });
}

// First fit: each pair takes the lowest colour neither of its spheres has yet. Pairs apart at
// the start of the step mostly stay apart through its substeps, so the overlapping ones come
// first in the fill order. Overlapping and apart pairs come about equally often in a pile, so the
// partition is written without a branch on the kind. A pair near touching may hold a friction
// anchor worth carrying over.
void SphereContactBatches::ColorAndOrderPairs(std::span<const SpherePair> pairs, const SphereArrays& spheres) {
  sphereColors_.assign(spheres.size(), 0);
  pairColors_.resize(pairs.size());
  colorSizes_.fill(0);
  pairOverlaps_.resize(pairs.size());
  pairNear_.resize(pairs.size());
  std::uint32_t overlapCount = 0;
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

    const glm::vec3 delta = spheres.position[pairs[i].b] - spheres.position[pairs[i].a];
    const float distance2 = glm::dot(delta, delta);
    const float near = pairs[i].radiusSum + kNearTouching;
    const bool overlaps = distance2 < pairs[i].radiusSum * pairs[i].radiusSum;
    pairOverlaps_[i] = overlaps ? 1 : 0;
    pairNear_[i] = distance2 < near * near ? 1 : 0;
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
// then fill whole batches, which a substep can skip while none of their pairs touches. Every
// lane is written, the spare ones of each colour's last batch with its last pair again.
void SphereContactBatches::FillBatches(std::span<const SpherePair> pairs) {
  constexpr std::uint32_t kLanes = kLaneCount;
  std::uint32_t batchCount = 0;
  for (int color = 0; color < kColorCount; ++color) {
    colorEnds_[static_cast<std::size_t>(color)] = batchCount * kLanes;  // its first lane, for now
    batchCount += (colorSizes_[static_cast<std::size_t>(color)] + kLanes - 1) / kLanes;
  }
  batches_.resize(batchCount);
  slotPairs_.resize(static_cast<std::size_t>(batchCount) * kLanes);
  pairSlots_.resize(pairs.size());
  overflow_.clear();
  overflowPairs_.clear();
  for (const std::uint32_t i : fillOrder_) {
    if (pairColors_[i] == kOverflow) {
      pairSlots_[i] = kOverflowPair | static_cast<std::uint32_t>(overflow_.size());
      overflow_.push_back(pairs[i]);
      overflowPairs_.push_back(i);
      continue;
    }
    const std::uint32_t slot = colorEnds_[pairColors_[i]]++;
    SetLane(batches_[slot / kLanes], slot % kLanes, pairs[i]);
    slotPairs_[slot] = i;
    pairSlots_[i] = slot;
  }
  ForEachSpareLane([&](std::uint32_t spare, std::uint32_t from) {
    const std::uint32_t last = slotPairs_[from];
    SetLane(batches_[spare / kLanes], spare % kLanes, pairs[last]);
    slotPairs_[spare] = last | kSpareSlot;
  });
}

std::span<const std::uint32_t> SphereContactBatches::SolveOrder() const {
  solveOrder_.clear();
  for (const std::uint32_t pair : slotPairs_) {
    if ((pair & kSpareSlot) == 0) {
      solveOrder_.push_back(pair);
    }
  }
  solveOrder_.insert(solveOrder_.end(), overflowPairs_.begin(), overflowPairs_.end());
  return solveOrder_;
}

void SphereContactBatches::SetLane(Batch& batch, std::uint32_t lane, const SpherePair& pair) {
  batch.a[lane] = pair.a;
  batch.b[lane] = pair.b;
  batch.radiusSum[lane] = pair.radiusSum;
  batch.shareA[lane] = pair.shareA;
  batch.shareB[lane] = pair.shareB;
}

// The kernels take the columns as plain pointers: their stores go through memcpy, which may alias
// anything, so the compilers would otherwise load the columns' data pointers again after each.
void SphereContactBatches::Solve(SphereArrays& spheres, float friction, bool planar) {
  glm::vec3* positions = spheres.position.data();
  const glm::vec3* previous = spheres.previous.data();
#if ROPEFALL_HAS_AVX2_BUILD
  if (ActiveLaneInstructions() == LaneInstructions::kAvx2) {
    (planar ? SolveBatchPairsInPlaneAvx2 : SolveBatchPairsAvx2)(batches_, batchAnchors_, colorEnds_, positions, previous,
                                                                friction);
  } else
#endif
  if (planar) {
    for (std::size_t i = 0; i < batches_.size(); ++i) {
      SolveBatch<Vec2Lanes>(batches_[i], batchAnchors_[i], positions, previous, friction);
    }
  } else {
    for (std::size_t i = 0; i < batches_.size(); ++i) {
      SolveBatch<Vec3Lanes>(batches_[i], batchAnchors_[i], positions, previous, friction);
    }
  }
  for (std::size_t k = 0; k < overflow_.size(); ++k) {
    SolvePair(overflow_[k], overflowAnchors_[k], spheres, friction);
  }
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
