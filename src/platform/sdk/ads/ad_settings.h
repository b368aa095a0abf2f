#pragma once
// The ad network settings of a run: the three ad unit ids and whether loads fail. The program
// sets them from its command line and environment; these are the stand-in defaults.
#include <string>

namespace sdk::ads {

struct AdSettings {
  static constexpr const char* kDefaultBannerUnit = "house-banner";
  static constexpr const char* kDefaultInterstitialUnit = "house-interstitial";
  static constexpr const char* kDefaultRewardedUnit = "house-rewarded";

  std::string bannerUnit = kDefaultBannerUnit;
  std::string interstitialUnit = kDefaultInterstitialUnit;
  std::string rewardedUnit = kDefaultRewardedUnit;
  bool loadsFail = false;
};

}  // namespace sdk::ads
