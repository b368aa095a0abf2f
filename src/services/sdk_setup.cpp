/*
 * Hands one run's settings to three receivers in turn: the ad unit ids, the ad network and the
 * social network.
 */
#include "services/sdk_setup.h"

#include <optional>

#include "sdk/ads/ad_network.h"
#include "sdk/social/social_sdk.h"
#include "services/ad_unit_ids.h"

void ConfigureSdks(const SdkSettings& settings, const std::filesystem::path& dataDir, bool headless) {
  AdUnitIds::Set(settings.ads);
  // Starts from the options the network returns, so those not set below keep their values.
  sdk::ads::AdNetworkOptions network = sdk::ads::AdNetwork::Options();
  network.loadsFail = settings.ads.loadsFail;
  network.autoCloseAfter = headless ? std::optional(sdk::ads::kHeadlessAutoClose) : std::nullopt;
  sdk::ads::AdNetwork::Configure(network);
  sdk::social::SocialOptions social;
  social.dataDir = dataDir;
  social.initFails = settings.socialFails;
  sdk::social::Configure(social);
}
