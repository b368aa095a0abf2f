// A rope's unbroken runs: where tears cut it, and what is left of each piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "gfx/scene/rope_runs.h"

namespace gfx {

// These two operators sit in gfx itself, not in the unnamed namespace, because argument-dependent
// lookup from the standard library and the test framework searches the namespace of ParticleRun.
// Moved below, comparing vectors of runs would not compile.
bool operator==(const ParticleRun& a, const ParticleRun& b) { return a.first == b.first && a.last == b.last; }
std::ostream& operator<<(std::ostream& out, const ParticleRun& run) { return out << run.first << ".." << run.last; }

namespace {

// Element i joins particles i and i + 1, so a whole chain of 6 particles has elements 0 to 4.
// Leaving out element 2 unlinks particles 2 and 3.
std::vector<rope::StructuralElement> ChainWithout(int particles, std::vector<int> torn) {
  std::vector<rope::StructuralElement> elements;
  for (int i = 0; i + 1 < particles; ++i)
    if (std::find(torn.begin(), torn.end(), i) == torn.end()) elements.push_back({i, i + 1, 0.1f});
  return elements;
}

struct RunCase {
  const char* name;
  int particles;
  std::vector<int> tornElements;
  // Both ends of a run are included: {0, 2} is three particles.
  std::vector<ParticleRun> expected;
  friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
};

class LinkedRunsCases : public ::testing::TestWithParam<RunCase> {};

TEST_P(LinkedRunsCases, SplitWhereElementsAreMissing) {
  const RunCase& c = GetParam();
  EXPECT_EQ(LinkedRuns(ChainWithout(c.particles, c.tornElements), c.particles), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tears, LinkedRunsCases,
    ::testing::Values(RunCase{"whole", 6, {}, {{0, 5}}},
                      RunCase{"torn in the middle", 6, {2}, {{0, 2}, {3, 5}}},
                      // A lone end particle is no tube.
                      RunCase{"torn at the first element", 6, {0}, {{1, 5}}},
                      RunCase{"torn at the last element", 6, {4}, {{0, 4}}},
                      RunCase{"two neighbouring tears drop the particle between", 6, {1, 2}, {{0, 1}, {3, 5}}},
                      RunCase{"torn twice", 8, {1, 4}, {{0, 1}, {2, 4}, {5, 7}}},
                      RunCase{"every element gone", 4, {0, 1, 2}, {}},
                      RunCase{"a single particle", 1, {}, {}}),
    [](const auto& param) {
      // Test names may hold only letters, digits and underscores, so "torn twice" becomes
      // torn_twice. Names must stay distinct after this.
      std::string name = param.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(LinkedRuns, ElementOrderDoesNotMatterAndStrayElementsAreIgnored) {
  // Links 3-4, 1-0 and 2-3 come out of order and one is reversed. Particles 1 and 2 have no link,
  // so the runs split there.
  std::vector<rope::StructuralElement> elements = {{3, 4, 0.1f}, {1, 0, 0.1f}, {2, 3, 0.1f}};
  elements.push_back({0, 2, 0.1f});   // not a neighbour: no link
  elements.push_back({4, 5, 0.1f});   // past the last particle
  elements.push_back({-1, 0, 0.1f});  // before the first
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(LinkedRuns(elements, 5), (std::vector<ParticleRun>{{0, 1}, {2, 4}}));
}

}  // namespace
}  // namespace gfx
