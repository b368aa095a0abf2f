#pragma once
// The interstitial ad that may follow a sale. It loads one before its first frame and a fresh
// one each time it shows one; it shows only when one is loaded and at least interCooldown
// seconds of game time (scaled time, which stands still while an ad is on screen) have passed
// since it started or since the last interstitial closed. A failed load is reported to
// analytics and not retried.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/interstitial_ad.h"

class AdInterstitial : public engine::Component {
 public:
  // Shared by every AdInterstitial; written on the main thread only.
  static inline float interCooldown = 45.0f;
  // Game time of the last reset, kept in double: a float clock drifts by more than a frame's
  // worth of rounding once a session runs for hours.
  static inline double interTimer = 0.0;

  // Shows the interstitial if one is loaded and the cool-down has passed; true when shown.
  bool ShowInter();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const sdk::ads::AdError& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();

  // Read access for the run report and tests: the game time of every interstitial shown.
  const std::vector<double>& ShownAtGameTimes() const { return _shownAt; }

 protected:
  void OnFirstFrame() override;

 private:
  void RequestInterstitial();
  double GameTime() const;

  std::unique_ptr<sdk::ads::InterstitialAd> interstitial;
  std::vector<double> _shownAt;
};
