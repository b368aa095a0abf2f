/*
 * Gives the shared ad state a banner's size and position, and destroys that state with the view,
 * so an open house ad of this banner goes down too.
 */
#include "sdk/ads/banner_view.h"

#include <utility>

#include "sdk/ads/ad_state.h"

namespace sdk::ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(std::move(adUnitId), size, position) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::Destroy() { State().Destroy(); }

AdSize BannerView::Size() const { return State().BannerSize(); }

AdPosition BannerView::Position() const { return State().BannerPosition(); }

bool BannerView::Tap() { return State().Tap(); }

}  // namespace sdk::ads
