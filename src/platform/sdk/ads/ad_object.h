#pragma once
// What every ad of the network stand-in has: an ad unit id, a load with a request, an
// is-loaded flag and the load and display events. All four events are raised from the SDK task
// queue (see AdNetwork); add handlers with AddThrough to get them through the main-thread queue.
// Dropping an ad stops a load in flight; an ad on the house ad screen lives on until it has
// closed, so its handlers still hear the close.
#include <memory>
#include <string>

#include "sdk/ads/ad_size.h"
#include "sdk/ads/ad_types.h"
#include "sdk/thread_safe_handler_list.h"

namespace sdk::ads {

namespace detail {
class AdState;
}

class AdObject {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& AdUnitId() const;

  // Loads in the background; loaded or failed-to-load follows after the network's latency.
  void LoadAd(const AdRequest& request);
  // True once loaded; an interstitial or rewarded ad is false again once shown.
  bool IsLoaded() const;

  ThreadSafeHandlerList<>& OnAdLoaded();
  ThreadSafeHandlerList<const AdError&>& OnAdFailedToLoad();
  ThreadSafeHandlerList<>& OnAdOpening();
  ThreadSafeHandlerList<>& OnAdClosed();

 protected:
  AdObject(AdFormat format, std::string adUnitId);
  // A banner, placed as given once loaded.
  AdObject(std::string adUnitId, AdSize bannerSize, AdPosition bannerPosition);
  ~AdObject();

  detail::AdState& State() const { return *state_; }

 private:
  std::shared_ptr<detail::AdState> state_;
};

}  // namespace sdk::ads
