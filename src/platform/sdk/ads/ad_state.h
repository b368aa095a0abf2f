#pragma once
// Inside the ad network stand-in: one ad's shared state. The ad classes hold it, load tasks
// hold it weakly (a dropped ad stops loading), and the house ad screen holds it while it shows.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/ads/ad_size.h"
#include "sdk/ads/ad_types.h"
#include "sdk/thread_safe_handler_list.h"

namespace sdk::ads::detail {

class AdState : public std::enable_shared_from_this<AdState> {
 public:
  // Banners also say where they go once loaded; the other formats leave it.
  AdState(AdFormat format, std::string adUnitId, AdSize bannerSize = {}, AdPosition bannerPosition = AdPosition::Bottom);

  AdFormat Format() const { return format_; }
  const std::string& AdUnitId() const { return adUnitId_; }

  bool IsLoaded() const;
  bool Destroyed() const;

  // Starts a load that finishes on the SDK task queue after the network's latency. A load already in
  // flight is kept and this call is logged and ignored.
  void Load();

  // Puts the ad on the house ad screen; an interstitial or rewarded ad is used up by it (one
  // show per load), a banner stays loaded. The error says why it could not.
  std::optional<AdError> ShowFullScreen();
  // The player's tap on a banner: opens the house ad for it. False when it is not loaded or
  // another ad is on screen.
  bool Tap() { return !ShowFullScreen().has_value(); }

  // No event is raised after this; a banner on screen is taken down.
  void Destroy();

  // Banners: where the banner goes once loaded (fixed when it is made, so read without a lock).
  AdSize BannerSize() const { return bannerSize_; }
  AdPosition BannerPosition() const { return bannerPosition_; }
  ShownBanner Placement() const { return {bannerSize_.width, bannerSize_.height, bannerPosition_}; }

  // Raised by the load task and the house ad screen, from the SDK task queue.
  ThreadSafeHandlerList<> loaded;
  ThreadSafeHandlerList<const AdError&> failedToLoad;
  ThreadSafeHandlerList<> opening;
  ThreadSafeHandlerList<> closed;
  ThreadSafeHandlerList<const AdError&> failedToShow;
  ThreadSafeHandlerList<const Reward&> earnedReward;

 private:
  enum class Status { NotLoaded, Loading, Loaded, Shown, Destroyed };

  void FinishLoad(bool fails);
  std::string Describe() const;

  const AdFormat format_;
  const std::string adUnitId_;
  const AdSize bannerSize_;
  const AdPosition bannerPosition_;
  mutable std::mutex mutex_;
  Status status_ = Status::NotLoaded;
};

}  // namespace sdk::ads::detail
