#pragma once
// A full-screen rewarded ad, one show per load. Show() puts it on the house ad screen and
// opening follows; when it closes, user-earned-reward is raised and then closed. A show that
// cannot happen raises failed-to-show with the reason. All from the SDK task queue.
#include <string>

#include "sdk/ads/ad_object.h"

namespace sdk::ads {

class RewardedAd : public AdObject {
 public:
  explicit RewardedAd(std::string adUnitId);

  void Show();

  ThreadSafeHandlerList<const AdError&>& OnAdFailedToShow();
  ThreadSafeHandlerList<const Reward&>& OnUserEarnedReward();
};

}  // namespace sdk::ads
