#pragma once
// The ad network settings of a run: the three ad unit ids and whether loads fail. Each id comes
// from its command-line option, else its environment variable, else the stand-in default:
//   --banner-unit        ROPEFALL_BANNER_UNIT        "house-banner"
//   --interstitial-unit  ROPEFALL_INTERSTITIAL_UNIT  "house-interstitial"
//   --rewarded-unit      ROPEFALL_REWARDED_UNIT      "house-rewarded"
//   --ad-fail            (command line only)         every load fails
#include <string>

#include "sdk/settings_source.h"

namespace sdk::ads {

struct AdSettings {
  static constexpr const char* kDefaultBannerUnit = "house-banner";
  static constexpr const char* kDefaultInterstitialUnit = "house-interstitial";
  static constexpr const char* kDefaultRewardedUnit = "house-rewarded";

  std::string bannerUnit = kDefaultBannerUnit;
  std::string interstitialUnit = kDefaultInterstitialUnit;
  std::string rewardedUnit = kDefaultRewardedUnit;
  bool loadsFail = false;

  static AdSettings Read(const SettingsSource& source);
};

}  // namespace sdk::ads
