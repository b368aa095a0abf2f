/*
 * Names the build from its version and source fingerprint, turns game seconds into whole steps and
 * compares two replay starts field by field.
 */
#include "program/session/replay.h"

#include <cmath>
#include <tuple>

#include "program/session/source_fingerprint.h"

#ifndef ROPEFALL_VERSION
#define ROPEFALL_VERSION "0.0.0"
#endif

namespace program {

std::string BuildId() { return std::string(ROPEFALL_VERSION) + "+" + ROPEFALL_SOURCE_FINGERPRINT; }

// Rounds because a float step is rarely exact: 5 seconds at 1/60 divides to just under 300, which
// truncation would make 299.
std::uint64_t StepsIn(double seconds, float fixedStep) {
  return static_cast<std::uint64_t>(std::llround(seconds / static_cast<double>(fixedStep)));
}

bool ReplayStart::operator==(const ReplayStart& other) const {
  const auto sdkTuple = [](const SdkSettings& s) {
    return std::tie(s.ads.bannerUnit, s.ads.interstitialUnit, s.ads.rewardedUnit, s.ads.loadsFail, s.socialFails);
  };
  return build == other.build && session == other.session && seed == other.seed && fixedStep == other.fixedStep &&
         headless == other.headless && sdkTuple(sdk) == sdkTuple(other.sdk) && tuning == other.tuning &&
         save == other.save && checkpointEvery == other.checkpointEvery;
}

}  // namespace program
