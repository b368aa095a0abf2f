/*
 * Drives a PairingCache through one whole pairing, an event and a second whole pairing, checking
 * what may be reused along the way. Each row of the table supplies the event as a callback, with
 * the four answers expected after it. The stamp returned by the second BeginFindAll describes the
 * pairing being replaced, so carried anchors are judged against it once the new pairing has begun.
 */
#include "physics/pairing_cache.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace physics {
namespace {

constexpr std::uint64_t kLayout = 7;

// What happens to the bodies between two pairings, and what the next pairing may then reuse.
struct PairingCase {
  std::string name;
  std::function<void(PairingCache&)> happen;
  bool mayKeep;         // the pairs may be kept or repaired
  bool sharesStale;     // their mass shares must be taken again
  bool spheresCarry;    // anchors kept by sphere index cross into the next whole pairing
  // Removing a sphere ends both carries, removing a box only this one.
  bool boxesCarry;      // and those kept by box index
  friend void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }
};

class PairingCacheCases : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairingCacheCases, SaysWhatStillFits) {
  PairingCache pairing;
  EXPECT_FALSE(pairing.MayKeep(kLayout)) << "nothing is paired yet";
  pairing.BeginFindAll(kLayout);
  pairing.Repaired();
  // Read before the event, so the later match with the replaced stamp also shows that no event
  // moves the generation by itself.
  const std::uint64_t generation = pairing.Current().generation;
  GetParam().happen(pairing);
  EXPECT_EQ(pairing.MayKeep(kLayout), GetParam().mayKeep);
  // Asking clears the answer, so this call must come once, ahead of the check that expects false.
  EXPECT_EQ(pairing.TakeStaleShares(), GetParam().sharesStale);
  EXPECT_FALSE(pairing.TakeStaleShares()) << "shares count as taken once asked";
  const PairingCache::Stamp replaced = pairing.BeginFindAll(kLayout);
  EXPECT_EQ(replaced.generation, generation);
  EXPECT_GT(pairing.Current().generation, generation);
  EXPECT_EQ(pairing.SameSpheres(replaced), GetParam().spheresCarry);
  EXPECT_EQ(pairing.SameBoxes(replaced), GetParam().boxesCarry);
  EXPECT_TRUE(pairing.MayKeep(kLayout)) << "a whole pairing fits until something happens again";
  EXPECT_FALSE(pairing.MayKeep(kLayout + 1)) << "points laid out anew are other points";
}

INSTANTIATE_TEST_SUITE_P(
    Events, PairingCacheCases,
    ::testing::Values(PairingCase{"Nothing", [](PairingCache&) {}, true, false, true, true},
                      PairingCase{"MassChanged", [](PairingCache& p) { p.MassChanged(); }, true, true, true, true},
                      PairingCase{"ShapesChanged", [](PairingCache& p) { p.ShapesChanged(); }, false, false, true, true},
                      PairingCase{"SphereRemoved", [](PairingCache& p) { p.SphereRemoved(); }, false, false, false,
                                  false},
                      PairingCase{"BoxRemoved", [](PairingCache& p) { p.BoxRemoved(); }, false, false, true, false},
                      PairingCase{"MassChangedThenSphereRemoved",
                                  [](PairingCache& p) {
                                    // Both events run before any question is asked: the removal
                                    // rules out keeping the pairs, yet must not wipe the stale
                                    // shares left by the mass change.
                                    p.MassChanged();
                                    p.SphereRemoved();
                                  },
                                  false, true, false, false}),
    [](const ::testing::TestParamInfo<PairingCase>& c) { return c.param.name; });

}  // namespace
}  // namespace physics
