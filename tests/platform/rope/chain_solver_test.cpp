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
  std::vector<float> bendAlphaTildes;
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
    run.colorOffset = static_cast<std::uint32_t>(chains.runs.size() * 5 % 7);  // each offset, mod 3, in each group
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
    chains.bendAlphaTildes.push_back(elements == 20u ? 0.0f : 1.0f + static_cast<float>(elements));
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
// (in a group of four), whichever instructions run the eight lanes, and whether the lanes' bend
// colours line up (alone) or not (together).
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
  solver.Prepare(together.invMasses, together.runs, together.restLengths);
  solver.Solve(together.positions, together.alphaTildes, together.bendAlphaTildes, kIterations, kTolerance);

  Chains alone = start;
  for (std::size_t i = 0; i < alone.runs.size(); ++i) {
    solver.Prepare(alone.invMasses, std::span(alone.runs).subspan(i, 1), alone.restLengths);
    solver.Solve(alone.positions, std::span(alone.alphaTildes).subspan(i, 1),
                 std::span(alone.bendAlphaTildes).subspan(i, 1), kIterations, kTolerance);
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

// The bends, one XPBD projection at each particle inside a run, colour by colour (the particle's
// place in its rope mod 3: 0, then 1, then 2), worked out one at a time.
void ProjectBendsOneByOne(Chains& chains) {
  for (std::uint32_t color = 0; color < 3; ++color) {
    for (std::size_t i = 0; i < chains.runs.size(); ++i) {
      const ChainRun& run = chains.runs[i];
      for (std::uint32_t j = 1; j < run.elementCount; ++j) {
        if ((run.colorOffset + j) % 3 != color) {
          continue;
        }
        const std::uint32_t b = run.firstParticle + j - 1, m = b + 1, a = b + 2;
        const float wB = chains.invMasses[b], wM = chains.invMasses[m], wA = chains.invMasses[a];
        const float denominator = wM * (4.0f / 9.0f) + (wB + wA) * (1.0f / 9.0f) + chains.bendAlphaTildes[i];
        if (denominator <= 0.0f) {
          continue;
        }
        std::vector<glm::vec3>& x = chains.positions;
        const glm::vec3 step = (x[m] - (x[b] + x[m] + x[a]) * (1.0f / 3.0f)) * (1.0f / denominator);
        x[m] -= step * (wM * (2.0f / 3.0f));
        x[b] += step * (wB * (1.0f / 3.0f));
        x[a] += step * (wA * (1.0f / 3.0f));
      }
    }
  }
}

// With lengths that give way entirely (a stretch compliance far beyond any load), a solve is its
// bends alone: the same bits as bending one particle at a time, and the V shapes straighten.
TEST_P(ChainSolverLanes, BendsEachParticleInsideARunInColourOrder) {
  if (GetParam() == physics::LaneInstructions::kAvx2 && !physics::MachineHasAvx2()) {
    GTEST_SKIP() << "this machine has no AVX2";
  }
  const physics::ScopedLaneInstructions instructions(GetParam());
  Chains lanes = MakeChains();
  std::fill(lanes.alphaTildes.begin(), lanes.alphaTildes.end(), 1e30f);
  Chains oneByOne = lanes;
  ChainSolver solver;
  solver.Prepare(lanes.invMasses, lanes.runs, lanes.restLengths);
  solver.Solve(lanes.positions, lanes.alphaTildes, lanes.bendAlphaTildes, 1, 2e-3f);
  ProjectBendsOneByOne(oneByOne);
  for (std::size_t p = 0; p < lanes.positions.size(); ++p) {
    EXPECT_EQ(lanes.positions[p], oneByOne.positions[p]) << "particle " << p;
  }
  // The stiff run's tip (the V's middle particle) moved up towards the line of its arms.
  const ChainRun& stiff = lanes.runs[0];
  const std::uint32_t tip = stiff.firstParticle + stiff.elementCount / 2;
  EXPECT_GT(lanes.positions[tip].y, MakeChains().positions[tip].y + 0.1f * kRest);
}

INSTANTIATE_TEST_SUITE_P(Instructions, ChainSolverLanes,
                         ::testing::Values(physics::LaneInstructions::kPortable, physics::LaneInstructions::kAvx2),
                         [](const ::testing::TestParamInfo<physics::LaneInstructions>& instructions) {
                           return std::string(physics::NameOf(instructions.param));
                         });

}  // namespace
}  // namespace rope
