/*
 * Checks the particles computed for a burst at a given age. Burst builds a description with a
 * one-second life and 30 particles, and At turns it into a fresh particle list. No state is
 * carried from one age to the next: a test looks at another moment by asking again with a
 * different age. The same seed and age give the same particles, which lets tests compare lists
 * index by index.
 */
#include "gfx/burst_simulation.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

BurstDesc Burst(float age, std::uint32_t seed = 3) {
  BurstDesc burst;
  burst.origin = glm::vec3(1.0f, 2.0f, 0.0f);
  burst.ageSeconds = age;
  burst.lifetimeSeconds = 1.0f;
  burst.particleCount = 30;
  burst.seed = seed;
  return burst;
}

// The simulation appends to the list it is given, so starting from an empty one makes the size
// equal to this burst's own count.
std::vector<BurstParticle> At(const BurstDesc& burst) {
  std::vector<BurstParticle> particles;
  AppendBurstParticles(burst, particles);
  return particles;
}

TEST(BurstSimulation, StartsAllAtTheOriginFullyOpaque) {
  const std::vector<BurstParticle> particles = At(Burst(0.0f));
  ASSERT_EQ(particles.size(), 30u);
  for (const BurstParticle& p : particles) {
    EXPECT_NEAR(glm::length(p.position - glm::vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p.alpha, 1.0f);
    EXPECT_GT(p.size, 0.0f);
  }
}

TEST(BurstSimulation, AFlashOpensTheBurstAndFadesFast) {
  BurstDesc burst = Burst(0.0f);
  burst.flashSize = 1.5f;
  const std::vector<BurstParticle> first = At(burst);
  // The flash is one extra particle placed ahead of the 30 fragments, which is why front() is used
  // for it below.
  ASSERT_EQ(first.size(), 31u);
  EXPECT_TRUE(first.front().flash);
  EXPECT_EQ(first.front().position, burst.origin);
  EXPECT_FLOAT_EQ(first.front().alpha, 1.0f);
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(first[i].flash);
  burst.ageSeconds = 0.5f * kBurstFlashSeconds;
  const std::vector<BurstParticle> half = At(burst);
  ASSERT_TRUE(half.front().flash);
  EXPECT_LT(half.front().alpha, 0.6f);
  EXPECT_GT(half.front().size, first.front().size);  // it swells as it fades
  // The flash is gone at exactly this age, so its time range leaves out its end.
  burst.ageSeconds = kBurstFlashSeconds;
  EXPECT_EQ(At(burst).size(), 30u);  // the fragments fly on
  EXPECT_EQ(At(Burst(0.0f)).size(), 30u);  // no flash asked for, none drawn
}

TEST(BurstSimulation, ExistsOnlyDuringItsLifetime) {
  // The lifetime includes age 0 but not its end: at 1.0 the burst is already empty, while at 0.99
  // all 30 particles are still there.
  for (const float age : {-0.1f, 1.0f, 2.5f}) EXPECT_TRUE(At(Burst(age)).empty()) << age;
  EXPECT_EQ(At(Burst(0.99f)).size(), 30u);
}

TEST(BurstSimulation, SpreadsFadesAndFalls) {
  // Both lists use the default seed, so index i is the same particle at 0.1 s and at 0.8 s and can
  // be compared with itself.
  const std::vector<BurstParticle> early = At(Burst(0.1f));
  const std::vector<BurstParticle> late = At(Burst(0.8f));
  float earlySpread = 0.0f, lateSpread = 0.0f, lateMeanY = 0.0f;
  for (std::size_t i = 0; i < early.size(); ++i) {
    earlySpread += glm::length(early[i].position - glm::vec3(1.0f, 2.0f, 0.0f));
    lateSpread += glm::length(late[i].position - glm::vec3(1.0f, 2.0f, 0.0f));
    // Dividing each term by the count makes the sum a mean, which is then held against the
    // origin's height of 2.
    lateMeanY += late[i].position.y / static_cast<float>(late.size());
    EXPECT_LT(late[i].alpha, early[i].alpha);
    EXPECT_LT(late[i].size, early[i].size);
  }
  EXPECT_GT(lateSpread, 2.0f * earlySpread);
  EXPECT_LT(lateMeanY, 2.0f);  // gravity wins over the symmetric launch
}

TEST(BurstSimulation, TheSeedDecidesTheBurst) {
  const std::vector<BurstParticle> a = At(Burst(0.5f, 3));
  const std::vector<BurstParticle> again = At(Burst(0.5f, 3));
  const std::vector<BurstParticle> other = At(Burst(0.5f, 4));
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, again[i].position);
    // One particle in a different place is enough; the two seeds need not differ at every index.
    differs = differs || a[i].position != other[i].position;
  }
  EXPECT_TRUE(differs);
}

TEST(BurstSimulation, ParticleCountIsCapped) {
  BurstDesc burst = Burst(0.2f);
  burst.particleCount = 100000;
  EXPECT_EQ(At(burst).size(), static_cast<std::size_t>(kMaxBurstParticles));
  // A negative count gives no particles, rather than turning into a huge unsigned number.
  burst.particleCount = -5;
  EXPECT_TRUE(At(burst).empty());
}

}  // namespace
}  // namespace gfx
