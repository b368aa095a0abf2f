#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "physics/contact_projection.h"
#include "physics/lane_instructions.h"
#include "physics/sphere_contact_batches.h"
#include "support/unit_random.h"

namespace physics {
namespace {

using test_support::NextUnit;

struct Layout {
  SphereArrays spheres;
  std::vector<SpherePair> pairs;
};

void AddPair(Layout& layout, std::uint32_t a, std::uint32_t b) {
  SpherePair pair{a, b, layout.spheres.radius[a] + layout.spheres.radius[b], 0.0f, 0.0f};
  ContactShares(layout.spheres.solveInvMass[a], layout.spheres.solveInvMass[b], pair.shareA, pair.shareB);
  layout.pairs.push_back(pair);
}

// A jittered stack with every neighbour within reach paired, some spheres kinematic, and a
// substep's travel behind each one so friction has sliding to remove.
Layout Pile(int columns, int rows) {
  Layout layout;
  std::uint32_t seed = 99;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      SphereDef def;
      def.position = {0.2f * static_cast<float>(column) + 0.03f * NextUnit(seed),
                      0.2f * static_cast<float>(row) + 0.03f * NextUnit(seed), 0.0f};
      def.kinematic = NextUnit(seed) < 0.1f;
      def.mass = 0.5f + NextUnit(seed);
      layout.spheres.Append(def, 0);
      const float travelX = 0.02f * NextUnit(seed);  // in this order on every compiler
      const float travelY = 0.02f * NextUnit(seed);
      layout.spheres.previous.back() += glm::vec3(travelX, travelY, 0.0f);
    }
  }
  const auto count = static_cast<std::uint32_t>(layout.spheres.size());
  for (std::uint32_t a = 0; a < count; ++a) {
    for (std::uint32_t b = a + 1; b < count; ++b) {
      if (glm::length(layout.spheres.position[a] - layout.spheres.position[b]) < 0.28f) {
        AddPair(layout, a, b);
      }
    }
  }
  return layout;
}

// One sphere touching many: more pairs on it than there are colours, so some overflow.
Layout Hub(int spokes) {
  Layout layout;
  layout.spheres.Append(SphereDef{}, 0);
  for (int k = 0; k < spokes; ++k) {
    SphereDef def;
    const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(spokes);
    def.position = {0.2f * std::cos(angle), 0.2f * std::sin(angle), 0.0f};
    layout.spheres.Append(def, 0);
    AddPair(layout, 0, static_cast<std::uint32_t>(k + 1));
  }
  return layout;
}

struct BatchCase {
  const char* name;
  Layout (*make)();
  friend void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }
};

// Each layout with either build of the batch solve: the portable one solves a batch at a time,
// the AVX2 one two batches of a colour at once; both must match the serial projection.
class SphereContactBatchesCase : public ::testing::TestWithParam<std::tuple<BatchCase, LaneInstructions>> {
 protected:
  void SetUp() override {
    if (std::get<1>(GetParam()) == LaneInstructions::kAvx2 && !MachineHasAvx2()) {
      GTEST_SKIP() << "this machine has no AVX2";
    }
    instructions_.emplace(std::get<1>(GetParam()));
  }
  const BatchCase& Case() const { return std::get<0>(GetParam()); }

 private:
  std::optional<ScopedLaneInstructions> instructions_;
};

// The batched solve must match projecting the same pairs one by one in SolveOrder(), bit for bit:
// a sphere in two pairs of a batch, a wrong lane or a spare lane written back would all differ.
// Two substeps, the batches rebuilt in between with their friction anchors carried over: the
// second substep starts from the anchors the first left, in both solves, and solves in the plane.
TEST_P(SphereContactBatchesCase, MatchesSerialProjectionInSolveOrder) {
  Layout layout = Case().make();
  constexpr float kFriction = 0.4f;
  SphereContactBatches batches;
  batches.Build(layout.pairs, layout.spheres);

  std::vector<std::uint32_t> order(batches.SolveOrder().begin(), batches.SolveOrder().end());
  std::sort(order.begin(), order.end());
  std::vector<std::uint32_t> everyPair(layout.pairs.size());
  std::iota(everyPair.begin(), everyPair.end(), 0u);
  EXPECT_EQ(order, everyPair);  // each pair solved exactly once

  SphereArrays serial = layout.spheres;
  std::vector<HeldOffset> anchors(layout.pairs.size());
  bool anyHeld = false;  // so the second substep does start from anchors
  for (int substep = 0; substep < 2; ++substep) {
    for (const std::uint32_t index : batches.SolveOrder()) {
      const SpherePair& pair = layout.pairs[index];
      glm::vec3 normal;
      const float penetration =
          SpherePenetration(serial.position[pair.a], serial.position[pair.b], pair.radiusSum, normal);
      ProjectContact(normal, penetration, kFriction, {serial.position[pair.a], pair.shareA},
                     {serial.position[pair.b], pair.shareB}, serial.previous[pair.b] - serial.previous[pair.a],
                     anchors[index]);
    }
    // Every layout lies in the plane z = 0: the second substep takes the solve that leaves z out.
    batches.Solve(layout.spheres, kFriction, substep == 1);
    anyHeld = anyHeld || std::any_of(anchors.begin(), anchors.end(), [](const HeldOffset& a) { return a.held; });
    std::vector<SphereContactBatches::HeldContact> held;
    batches.SaveAnchors(held);
    batches.Build(layout.pairs, layout.spheres, held);
    // The rebuild drops the anchors of pairs that have parted (some have: kinematic spheres and
    // a substep's travel push held pairs apart later in the sweep).
    for (std::size_t index = 0; index < layout.pairs.size(); ++index) {
      const SpherePair& pair = layout.pairs[index];
      const glm::vec3 delta = serial.position[pair.b] - serial.position[pair.a];
      const float near = pair.radiusSum + SphereContactBatches::kNearTouching;
      const bool stillNear = glm::dot(delta, delta) < near * near;
      anchors[index].held = anchors[index].held && stillNear;
    }
  }
  for (std::size_t i = 0; i < serial.size(); ++i) {
    EXPECT_EQ(layout.spheres.position[i], serial.position[i]) << "sphere " << i;
  }
  EXPECT_NE(serial.position, Layout(Case().make()).spheres.position);  // the contacts did move spheres
  EXPECT_TRUE(anyHeld);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SphereContactBatchesCase,
    ::testing::Combine(::testing::Values(BatchCase{"Pile", [] { return Pile(12, 10); }},
                                         BatchCase{"OnePair", [] { return Pile(2, 1); }},
                                         BatchCase{"HubOverflows", [] { return Hub(40); }}),
                       ::testing::Values(LaneInstructions::kPortable, LaneInstructions::kAvx2)),
    [](const ::testing::TestParamInfo<std::tuple<BatchCase, LaneInstructions>>& param) {
      return std::string(std::get<0>(param.param).name) + NameOf(std::get<1>(param.param));
    });

TEST(SphereContactBatches, NoPairsSolvesNothing) {
  Layout layout = Pile(3, 1);
  layout.pairs.clear();
  SphereContactBatches batches;
  batches.Build(layout.pairs, layout.spheres);
  const std::vector<glm::vec3> before = layout.spheres.position;
  batches.Solve(layout.spheres, 0.4f);
  EXPECT_EQ(batches.BatchCount(), 0u);
  EXPECT_EQ(layout.spheres.position, before);
}

// A rebuild may find a pair with its sides the other way round (the broad phase's order moved):
// its anchor, the offset b - a, must then come over turned round, in a lane and in the overflow.
TEST_P(SphereContactBatchesCase, CarriesAnchorsToPairsFoundTheOtherWayRound) {
  Layout layout = Case().make();
  SphereContactBatches batches;
  batches.Build(layout.pairs, layout.spheres);
  batches.Solve(layout.spheres, 0.4f, true);
  std::vector<SphereContactBatches::HeldContact> before;
  batches.SaveAnchors(before);
  ASSERT_FALSE(before.empty());

  std::vector<SpherePair> swapped = layout.pairs;
  for (SpherePair& pair : swapped) {
    std::swap(pair.a, pair.b);
    std::swap(pair.shareA, pair.shareB);
  }
  batches.Build(swapped, layout.spheres, before);
  std::vector<SphereContactBatches::HeldContact> after;
  batches.SaveAnchors(after);
  // Sorted by pair, each once (a spare lane lists its pair again).
  using Held = SphereContactBatches::HeldContact;
  const auto key = [](const Held& c) { return std::pair(std::min(c.a, c.b), std::max(c.a, c.b)); };
  for (std::vector<Held>* list : {&before, &after}) {
    std::sort(list->begin(), list->end(), [&](const Held& x, const Held& y) { return key(x) < key(y); });
    list->erase(std::unique(list->begin(), list->end(), [&](const Held& x, const Held& y) { return key(x) == key(y); }),
                list->end());
  }
  // Every anchor whose spheres are still near comes over (the solve parted a few in the pile).
  const auto near = [&](const Held& c) {
    const glm::vec3 delta = layout.spheres.position[c.b] - layout.spheres.position[c.a];
    const float reach = layout.spheres.radius[c.a] + layout.spheres.radius[c.b] + SphereContactBatches::kNearTouching;
    return glm::dot(delta, delta) < reach * reach;
  };
  std::erase_if(before, [&](const Held& c) { return !near(c); });
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k].a, before[k].b);
    EXPECT_EQ(after[k].offset, -before[k].offset) << "pair " << after[k].a << "-" << after[k].b;
  }
}

}  // namespace
}  // namespace physics
