#include "services/sdk_setup.h"

#include <optional>

#include "sdk/ads/ad_network.h"
#include "sdk/ads/ad_settings.h"
#include "sdk/social/social_sdk.h"
#include "services/ad_unit_ids.h"

void ConfigureSdks(const sdk::SettingsSource& settings, const std::filesystem::path& dataDir, bool headless) {
  const sdk::ads::AdSettings ads = sdk::ads::AdSettings::Read(settings);
  AdUnitIds::Set(ads);
  sdk::ads::AdNetworkOptions network = sdk::ads::AdNetwork::Options();
  network.loadsFail = ads.loadsFail;
  network.autoCloseAfter = headless ? std::optional(sdk::ads::kHeadlessAutoClose) : std::nullopt;
  sdk::ads::AdNetwork::Configure(network);
  sdk::social::Configure(sdk::social::SocialOptions::Read(settings, dataDir));
}
