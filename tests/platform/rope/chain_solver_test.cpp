#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "physics/lane_instructions.h"
#include "rope/chain_solver.h"
#include "support/unit_random.h"

namespace rope {
namespace {

using test_support::NextUnit;

// Chains of several lengths, hung like ropes (pinned at both ends, sagging) and jostled by up
// to 1 % of an element, with masses at random; one is compliant, and the long ones take more
// Newton steps than the short ones.
struct Chains {
  std::vector<glm::vec3> positions;
  std::vector<float> invMasses;
  std::vector<ChainRun> runs;
  std::vector<float> restLengths;
  std::vector<float> alphaTildes;
};

constexpr float kRest = 0.1f;

Chains MakeChains() {
  Chains chains;
  std::uint32_t seed = 4242;
  // Eleven: a group of eight lanes, then one of four with a lane to spare.
  for (const std::uint32_t elements : {20u, 7u, 59u, 2u, 12u, 33u, 5u, 41u, 3u, 16u, 9u}) {
    ChainRun run;
    run.firstParticle = static_cast<std::uint32_t>(chains.positions.size());
    run.elementCount = elements;
    run.firstRest = static_cast<std::uint32_t>(chains.restLengths.size());
    for (std::uint32_t j = 0; j <= elements; ++j) {
      // A V whose arms meet at the middle particle, each element kRest long, then jostled.
      const float along = static_cast<float>(std::min(j, elements - j));
      chains.positions.push_back(glm::vec3(0.8f * kRest * static_cast<float>(j), -0.6f * kRest * along, 0.0f) +
                                 glm::vec3{NextUnit(seed), NextUnit(seed), NextUnit(seed)} * (0.01f * kRest));
      chains.invMasses.push_back(j == 0 || j == elements ? 0.0f : 0.5f + NextUnit(seed));
      if (j < elements) {
        chains.restLengths.push_back(kRest);
      }
    }
    chains.runs.push_back(run);
    chains.alphaTildes.push_back(elements == 12u ? 1e-3f : 0.0f);
  }
  return chains;
}

float WorstStrain(const Chains& chains) {
  float worst = 0.0f;
  for (const ChainRun& run : chains.runs) {
    for (std::uint32_t k = 0; k < run.elementCount; ++k) {
      const std::uint32_t p = run.firstParticle + k;
      worst = std::max(worst, std::fabs(glm::length(chains.positions[p + 1] - chains.positions[p]) / kRest - 1.0f));
    }
  }
  return worst;
}

// Four or eight chains share one pass, a lane per chain; a chain that converges sooner or ends
// sooner must leave its lane untouched, so every chain comes out bit for bit as when solved alone
// (in a group of four), whichever instructions run the eight lanes.
class ChainSolverLanes : public ::testing::TestWithParam<physics::LaneInstructions> {};

TEST_P(ChainSolverLanes, EachChainAsIfSolvedAlone) {
  if (GetParam() == physics::LaneInstructions::kAvx2 && !physics::MachineHasAvx2()) {
    GTEST_SKIP() << "this machine has no AVX2";
  }
  const physics::ScopedLaneInstructions instructions(GetParam());
  constexpr int kIterations = 4;
  constexpr float kTolerance = 2e-3f;
  Chains together = MakeChains();
  const Chains start = together;
  ChainSolver solver;
  solver.Solve(together.positions, together.invMasses, together.runs, together.restLengths, together.alphaTildes,
               kIterations, kTolerance);

  Chains alone = start;
  for (std::size_t i = 0; i < alone.runs.size(); ++i) {
    solver.Solve(alone.positions, alone.invMasses, std::span(alone.runs).subspan(i, 1), alone.restLengths,
                 std::span(alone.alphaTildes).subspan(i, 1), kIterations, kTolerance);
  }
  ASSERT_EQ(together.positions.size(), alone.positions.size());
  for (std::size_t p = 0; p < together.positions.size(); ++p) {
    EXPECT_EQ(together.positions[p], alone.positions[p]) << "particle " << p;
  }
  // The solve did take the chains back towards their lengths, and the pinned ends stayed put.
  EXPECT_LT(WorstStrain(together), 0.1f * WorstStrain(start));
  for (std::size_t p = 0; p < together.positions.size(); ++p) {
    if (together.invMasses[p] == 0.0f) {
      EXPECT_EQ(together.positions[p], start.positions[p]) << "pinned particle " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Instructions, ChainSolverLanes,
                         ::testing::Values(physics::LaneInstructions::kPortable, physics::LaneInstructions::kAvx2),
                         [](const ::testing::TestParamInfo<physics::LaneInstructions>& instructions) {
                           return std::string(physics::NameOf(instructions.param));
                         });

}  // namespace
}  // namespace rope
