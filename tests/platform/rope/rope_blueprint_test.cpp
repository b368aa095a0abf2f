/*
 * Checks how a rope blueprint turns a definition into particles, elements and groups. Two tests
 * build it from good definitions, a bent path and the defaults, and read the result back. A
 * parameterized test feeds it definitions with one broken field each and expects a warning
 * together with usable values. All the work happens in the constructor, so nothing is called
 * between building and checking.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "rope/rope_blueprint.h"
#include "rope/rope_log.h"

namespace rope {
namespace {

TEST(RopeBlueprint, SpreadsParticlesEvenlyAlongThePath) {
  // Two arms of 3 make a path of 6, and 31 particles leave 30 gaps, so an element is about 6 / 30
  // = 0.2 long.
  RopeBlueprintDef def;
  def.path = {{0, 0, 0}, {3, 0, 0}, {3, -3, 0}};
  def.particleCount = 31;
  const RopeBlueprint blueprint(def);
  ASSERT_EQ(blueprint.ParticleCount(), 31);
  ASSERT_EQ(blueprint.Elements().size(), 30u);
  EXPECT_NEAR(blueprint.RestLength(), 6.0f, 0.05f);  // the corner is cut by less than an element
  for (const StructuralElement& element : blueprint.Elements()) {
    EXPECT_EQ(element.particle2, element.particle1 + 1);
    EXPECT_NEAR(element.restLength, 0.2f, 0.06f);
  }
  EXPECT_EQ(blueprint.Positions().front(), glm::vec3(0, 0, 0));
  EXPECT_NEAR(blueprint.Positions().back().y, -3.0f, 1e-5f);
}

TEST(RopeBlueprint, GroupsRunFromEndToEnd) {
  const RopeBlueprint blueprint{RopeBlueprintDef{}};
  ASSERT_GE(blueprint.Groups().size(), 7u);
  EXPECT_EQ(blueprint.Groups()[0].particleIndices, std::vector<int>{0});
  EXPECT_EQ(blueprint.Groups()[6].particleIndices, std::vector<int>{blueprint.ParticleCount() - 1});
  // Starting at -1 lets group 0 hold particle 0. Since group 6 already holds the last particle,
  // the strict rise leaves no valid index for an eighth group.
  int previous = -1;
  for (const ParticleGroup& group : blueprint.Groups()) {
    ASSERT_EQ(group.particleIndices.size(), 1u);
    EXPECT_GT(group.particleIndices[0], previous);
    previous = group.particleIndices[0];
  }
}

struct BadDefCase {
  const char* name;
  RopeBlueprintDef def;
  int particles;
  float thickness;
  float mass;
  friend void PrintTo(const BadDefCase& c, std::ostream* out) { *out << c.name; }
};

class RopeBlueprintBadInput : public ::testing::TestWithParam<BadDefCase> {};

TEST_P(RopeBlueprintBadInput, WarnsAndFallsBackToSafeValues) {
  // The capture has to exist before the blueprint, whose constructor logs the warnings.
  diagnostics::LogChannelCapture warnings{LogChannel()};
  const RopeBlueprint blueprint(GetParam().def);
  EXPECT_GE(warnings.Count(), 1u);
  EXPECT_EQ(blueprint.ParticleCount(), GetParam().particles);
  EXPECT_FLOAT_EQ(blueprint.Thickness(), GetParam().thickness);
  EXPECT_FLOAT_EQ(blueprint.ParticleMass(), GetParam().mass);
  EXPECT_GE(blueprint.Groups().size(), 7u);
  EXPECT_GT(blueprint.RestLength(), 0.0f);
}

RopeBlueprintDef With(void (*edit)(RopeBlueprintDef&)) {
  RopeBlueprintDef def;
  edit(def);
  return def;
}

// A count of 1 is raised to 2, the fewest that make an element, not to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, RopeBlueprintBadInput,
    ::testing::Values(
        BadDefCase{"OneParticle", With([](RopeBlueprintDef& d) { d.particleCount = 1; }), 2, 0.05f, 1.0f},
        BadDefCase{"NoPath", With([](RopeBlueprintDef& d) { d.path.clear(); }), 60, 0.05f, 1.0f},
        BadDefCase{"PointPath", With([](RopeBlueprintDef& d) { d.path = {{1, 1, 1}, {1, 1, 1}}; }), 60, 0.05f, 1.0f},
        BadDefCase{"NegativeThickness", With([](RopeBlueprintDef& d) { d.thickness = -1.0f; }), 60, 0.05f, 1.0f},
        BadDefCase{"NanMass", With([](RopeBlueprintDef& d) { d.particleMass = std::nanf(""); }), 60, 0.05f, 1.0f},
        BadDefCase{"FewGroups", With([](RopeBlueprintDef& d) { d.groupCount = 3; }), 60, 0.05f, 1.0f}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rope
