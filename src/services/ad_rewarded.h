#pragma once
// The rewarded ad: loaded once before the component's first frame and shown on request. It is
// not reloaded after a show or a failed load; the earned reward is only logged.
#include <memory>

#include "engine/component.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/rewarded_ad.h"

class AdRewarded : public engine::Component {
 public:
  // Shows the rewarded ad if it has loaded; otherwise does nothing.
  void ShowRewarded();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const sdk::ads::AdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const sdk::ads::AdError& error);
  void HandleUserEarnedReward(const sdk::ads::Reward& reward);
  void HandleRewardedAdClosed();

  // Read access for tests; nullptr before the request.
  const sdk::ads::RewardedAd* Rewarded() const { return rewarded.get(); }

 protected:
  void OnFirstFrame() override;

 private:
  std::unique_ptr<sdk::ads::RewardedAd> rewarded;
};
