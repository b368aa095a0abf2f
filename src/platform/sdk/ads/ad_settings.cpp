/*
 * Builds the ad settings by laying the values found in the source over the defaults.
 */
#include "sdk/ads/ad_settings.h"

#include <optional>

namespace sdk::ads {
namespace {

void ReadInto(std::string& unit, const SettingsSource& source, std::string_view option, std::string_view variable) {
  // With no value the default in unit stays; a value that is present replaces it, even an empty
  // one.
  if (std::optional<std::string> value = source.Value(option, variable)) unit = *value;
}

}  // namespace

AdSettings AdSettings::Read(const SettingsSource& source) {
  AdSettings settings;
  ReadInto(settings.bannerUnit, source, "--banner-unit", "ROPEFALL_BANNER_UNIT");
  ReadInto(settings.interstitialUnit, source, "--interstitial-unit", "ROPEFALL_INTERSTITIAL_UNIT");
  ReadInto(settings.rewardedUnit, source, "--rewarded-unit", "ROPEFALL_REWARDED_UNIT");
  settings.loadsFail = source.Flag("--ad-fail");
  return settings;
}

}  // namespace sdk::ads
