/*
 * Runs one ad through its life: loading, loaded, shown, destroyed. Load posts a delayed task that
 * ends in FinishLoad, and ShowFullScreen hands a loaded ad to the house ad screen. The mutex
 * guards only the status, and events are raised after it is released, so handlers may call back
 * into the ad.
 */
#include "sdk/ads/ad_state.h"

#include <utility>

#include "engine/log.h"
#include "sdk/ads/ad_runtime.h"
#include "sdk/ads/house_ad_screen.h"
#include "sdk/task_queue.h"

namespace sdk::ads::detail {
namespace {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "ad";
}

}  // namespace

AdState::AdState(AdFormat format, std::string adUnitId, AdSize bannerSize, AdPosition bannerPosition)
    : format_(format), adUnitId_(std::move(adUnitId)), bannerSize_(bannerSize), bannerPosition_(bannerPosition) {}

bool AdState::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return status_ == Status::Loaded;
}

bool AdState::Destroyed() const {
  std::lock_guard lock(mutex_);
  return status_ == Status::Destroyed;
}

// Called with mutex_ held, so it may read only the const fields and must not lock.
std::string AdState::Describe() const { return std::string(FormatName(format_)) + " ad '" + adUnitId_ + "'"; }

void AdState::Load() {
  {
    std::lock_guard lock(mutex_);
    if (status_ == Status::Loading || status_ == Status::Destroyed) {
      engine::Log::Warning("Ad network: " + Describe() + " cannot load now (a load is in flight or it was destroyed)");
      return;
    }
    // Loading again from Loaded is allowed, and the ad then counts as not loaded until the new
    // load finishes.
    status_ = Status::Loading;
  }
  // The outcome is settled when the load starts, so a later change of settings does not touch it.
  const AdNetworkOptions options = CurrentOptions();
  Tasks().PostAfter(options.loadLatency, [weak = weak_from_this(), fails = options.loadsFail] {
    if (std::shared_ptr<AdState> self = weak.lock()) self->FinishLoad(fails);
  });
}

void AdState::FinishLoad(bool fails) {
  {
    std::lock_guard lock(mutex_);
    // Destroy may have run while the task waited; the load then ends without an event.
    if (status_ != Status::Loading) return;
    status_ = fails ? Status::NotLoaded : Status::Loaded;
  }
  if (fails) {
    failedToLoad.Raise(AdError{AdErrorCode::NoFill, "No fill: the house ad network is set to fail loads"});
    return;
  }
  if (format_ == AdFormat::Banner) Screen().PutUpBanner(shared_from_this());
  loaded.Raise();
}

std::optional<AdError> AdState::ShowFullScreen() {
  // Held across the check, the show and the status change, so one load cannot be used by two
  // shows. Screen().Show must not call IsLoaded or Destroyed on this thread, as they would lock
  // mutex_ again.
  std::lock_guard lock(mutex_);
  if (status_ != Status::Loaded) return AdError{AdErrorCode::NotLoaded, "The " + Describe() + " is not loaded"};
  if (!Screen().Show(shared_from_this(), CurrentOptions().autoCloseAfter)) {
    return AdError{AdErrorCode::AnotherAdShowing, "Another ad is on screen"};
  }
  // Reached only after a successful show, so an ad refused because another is up stays loaded and
  // can be tried again.
  if (format_ != AdFormat::Banner) status_ = Status::Shown;
  return std::nullopt;
}

void AdState::Destroy() {
  {
    std::lock_guard lock(mutex_);
    status_ = Status::Destroyed;
  }
  Screen().Dismiss(*this);
}

}  // namespace sdk::ads::detail
