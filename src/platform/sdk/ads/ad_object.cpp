/*
 * Forwards each call on an ad to its AdState, which holds the id, the loaded flag and the four
 * event lists.
 */
#include "sdk/ads/ad_object.h"

#include <utility>

#include "sdk/ads/ad_state.h"

namespace sdk::ads {

AdObject::AdObject(AdFormat format, std::string adUnitId)
    : state_(std::make_shared<detail::AdState>(format, std::move(adUnitId))) {}

AdObject::AdObject(std::string adUnitId, AdSize bannerSize, AdPosition bannerPosition)
    : state_(std::make_shared<detail::AdState>(AdFormat::Banner, std::move(adUnitId), bannerSize, bannerPosition)) {}

AdObject::~AdObject() = default;

const std::string& AdObject::AdUnitId() const { return state_->AdUnitId(); }

// The request is not read, so its contents have no effect on the load.
void AdObject::LoadAd(const AdRequest& /*request*/) { state_->Load(); }

bool AdObject::IsLoaded() const { return state_->IsLoaded(); }

// These are references into the state, so they must not be used once it is gone.
ThreadSafeHandlerList<>& AdObject::OnAdLoaded() { return state_->loaded; }
ThreadSafeHandlerList<const AdError&>& AdObject::OnAdFailedToLoad() { return state_->failedToLoad; }
ThreadSafeHandlerList<>& AdObject::OnAdOpening() { return state_->opening; }
ThreadSafeHandlerList<>& AdObject::OnAdClosed() { return state_->closed; }

}  // namespace sdk::ads
