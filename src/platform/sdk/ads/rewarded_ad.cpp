/*
 * Forwards a show to the ad's shared state and reports a refusal as a queued event, so handlers
 * never run inside Show.
 */
#include "sdk/ads/rewarded_ad.h"

#include <memory>
#include <optional>
#include <utility>

#include "sdk/ads/ad_runtime.h"
#include "sdk/ads/ad_state.h"
#include "sdk/task_queue.h"

namespace sdk::ads {

RewardedAd::RewardedAd(std::string adUnitId) : AdObject(AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::Show() {
  std::optional<AdError> error = State().ShowFullScreen();
  if (!error) return;
  // The task shares ownership of the state, so it stays valid if this object is gone first.
  Tasks().Post([state = State().shared_from_this(), failure = std::move(*error)] {
    state->failedToShow.Raise(failure);
  });
}

ThreadSafeHandlerList<const AdError&>& RewardedAd::OnAdFailedToShow() { return State().failedToShow; }
ThreadSafeHandlerList<const Reward&>& RewardedAd::OnUserEarnedReward() { return State().earnedReward; }

}  // namespace sdk::ads
