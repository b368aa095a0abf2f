#include "sdk/ads/banner_view.h"

#include <utility>

#include "sdk/ads/ad_state.h"

namespace sdk::ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {
  State().SetBannerPlacement(size_, position_);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::Destroy() { State().Destroy(); }

bool BannerView::Tap() { return !State().ShowFullScreen().has_value(); }

}  // namespace sdk::ads
