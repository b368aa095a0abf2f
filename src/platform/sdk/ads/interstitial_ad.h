#pragma once
// A full-screen interstitial ad, one show per load. Show() puts it on the house ad screen and
// opening follows; the player's tap (or the headless timer) closes it and closed follows.
#include <string>

#include "sdk/ads/ad_object.h"

namespace sdk::ads {

class InterstitialAd : public AdObject {
 public:
  explicit InterstitialAd(std::string adUnitId);

  // Not loaded, or another ad on screen: logged, nothing shown.
  void Show();
};

}  // namespace sdk::ads
