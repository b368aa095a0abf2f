#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "physics/contact_pairs.h"
#include "physics/contact_projection.h"
#include "physics/friction_anchor.h"
#include "physics/sphere_arrays.h"

namespace physics {

// The sphere-sphere contacts of a step, grouped so the substeps can solve kBatchWidth of them
// per instruction (kBatchWidth, the lane count of physics/float_lanes.h, kept out of this header
// so users of the world do not compile vector types).
//
// Solved one after another, each contact waits for the square root and divisions of the one
// before it on the same sphere, and a pile has several per sphere. So the pairs are coloured
// once per step, greedily, such that no sphere appears twice in one colour; each colour is cut
// into batches of kBatchWidth pairs that are gathered, projected and scattered together. A pair
// whose spheres already fill every colour between them (a fast sphere with many candidates)
// goes to a short overflow list, projected one by one after the batches.
// The result is a Gauss-Seidel sweep over the pairs in colour order: as valid as the
// broad-phase order, and repeatable, since colours and order depend only on the pairs and the
// positions. (Within a colour the order changes nothing: its pairs share no sphere.)
// Each contact keeps its friction anchor (HeldOffset) from substep to substep; SaveAnchors and
// Build carry them over a rebuild of the pairs whose spheres are still near touching.
class SphereContactBatches {
 public:
  // A contact that held in the last substep: its spheres and its anchor, the offset b - a.
  struct HeldContact {
    std::uint32_t a;
    std::uint32_t b;
    glm::vec3 offset;
  };

  // `spheres` as at the start of the step; `carried`: the contacts SaveAnchors listed before the
  // rebuild, if the sphere indices still mean the same spheres.
  void Build(std::span<const SpherePair> pairs, const SphereArrays& spheres,
             std::span<const HeldContact> carried = {});
  // Takes the lanes' mass shares again, after a mass changed.
  void RefreshShares(const SphereArrays& spheres);
  // `planar`: every sphere lies in one plane z = const and stays there this substep; the solve
  // then leaves z alone and gives the same bits as the full one.
  void Solve(SphereArrays& spheres, float friction, bool planar = false);
  // Lists every contact held in the last substep (a spare lane's again).
  void SaveAnchors(std::vector<HeldContact>& held) const;
  // After BroadPhase::Repair: every pair with a loose sphere leaves (its lane stays, touching
  // nothing: a radius sum of 0 never overlaps) and the added pairs are solved one by one after the
  // batches, keeping the anchors they held under their former places.
  void Repair(std::span<const std::uint8_t> looseSphere, std::span<const SpherePair> added);
  // Pairs solved one by one: those the colours could not take, and those added by Repair.
  std::size_t OverflowCount() const { return overflow_.size(); }

  // Indices into the last Build's pairs in the order Solve projects them: batch by batch and lane
  // by lane, then the overflow. Contacts within a batch are independent, so projecting the pairs
  // serially in this order gives the same result bit for bit.
  std::span<const std::uint32_t> SolveOrder() const;
  std::size_t BatchCount() const { return batches_.size(); }

  // Build carries a pair's anchor only while its spheres are this close (surface to surface):
  // spheres that have parted further since the anchor was held broke their contact.
  static constexpr float kNearTouching = 0.02f;
  static constexpr int kColorCount = 32;  // one bit each in a sphere's mask
  static constexpr int kBatchWidth = 4;

  using LaneIndices = std::array<std::uint32_t, kBatchWidth>;
  using LaneValues = std::array<float, kBatchWidth>;
  // Up to kBatchWidth pairs of one colour, solved together.
  struct alignas(16) Batch {
    LaneValues radiusSum{};
    LaneValues shareA{};
    LaneValues shareB{};
    // A colour's last batch repeats its last pair in the spare lanes: they compute the same
    // move from the same inputs and write the same bits, so every lane can be written back.
    LaneIndices a{};
    LaneIndices b{};
  };

  // The friction anchors of a batch's lanes, kept apart from the batch's fixed data; plain
  // arrays, so users of the world do not compile vector types.
  struct alignas(16) BatchAnchors {
    std::array<float, kBatchWidth> x{};
    std::array<float, kBatchWidth> y{};
    std::array<float, kBatchWidth> z{};
    std::array<std::int32_t, kBatchWidth> held{};  // all bits set where held
  };

 private:

  static constexpr std::uint8_t kOverflow = kColorCount;
  static constexpr std::uint32_t kSpareSlot = 1u << 31;    // marks a spare lane in slotPairs_
  static constexpr std::uint32_t kOverflowPair = 1u << 31;  // marks an overflow pair in pairSlots_

  void ColorAndOrderPairs(std::span<const SpherePair> pairs, const SphereArrays& spheres);
  void FillBatches(std::span<const SpherePair> pairs);
  static void SetLane(Batch& batch, std::uint32_t lane, const SpherePair& pair);
  // Calls visit(spare, from) for every spare lane, `from` being the lane of the pair it repeats.
  template <class Visit>
  void ForEachSpareLane(Visit&& visit) const;
  void IndexPairsByLowSphere(std::span<const SpherePair> pairs, std::size_t sphereCount);
  void CarryAnchors(std::span<const SpherePair> pairs, std::span<const HeldContact> carried);
  static void SolvePair(const SpherePair& pair, HeldOffset& anchor, SphereArrays& spheres, float friction);

  std::vector<std::uint32_t> sphereColors_;  // per sphere: a bit per colour it already has
  std::vector<std::uint8_t> pairColors_;
  std::vector<std::uint8_t> pairOverlaps_;  // 1 where the spheres overlap at the start of the step
  std::vector<std::uint8_t> pairNear_;      // 1 where they are within kNearTouching
  std::vector<std::uint32_t> fillOrder_;     // pair indices, the overlapping ones first
  std::array<std::uint32_t, kColorCount + 1> colorSizes_{};
  std::vector<Batch> batches_;
  std::vector<BatchAnchors> batchAnchors_;
  std::vector<SpherePair> overflow_;
  std::vector<HeldOffset> overflowAnchors_;
  std::vector<std::uint32_t> slotPairs_;     // per lane of every batch: its pair (| kSpareSlot)
  // Per colour: one past its last lane (while filling, the lane its next pair takes).
  std::array<std::uint32_t, kColorCount> colorEnds_{};
  std::vector<std::uint32_t> overflowPairs_;  // per overflow pair: its index in Build's pairs
  std::vector<std::uint32_t> pairSlots_;      // per pair: its lane, or kOverflowPair | its overflow index
  // The pairs by their lower sphere: sphere s's are lowPairs_[lowStart_[s], lowStart_[s + 1]),
  // their higher spheres beside them in lowPairHighs_.
  std::vector<std::uint32_t> lowStart_;
  std::vector<std::uint32_t> lowPairs_;
  std::vector<std::uint32_t> lowPairHighs_;
  mutable std::vector<std::uint32_t> solveOrder_;  // SolveOrder()'s answer
  AnchorCarry repairCarry_;
};

}  // namespace physics
