#pragma once
// The banner along the bottom of the screen, requested once before the component's first frame
// at the screen's full width; it runs for as long as the game does. A failed load is ignored.
#include <memory>

#include "engine/component.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/banner_view.h"

class AdBanner : public engine::Component {
 public:
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const sdk::ads::AdError& error);
  void HandleAdOpened();
  void HandleAdClosed();

  // Read access for the host and tests; nullptr before the request.
  const sdk::ads::BannerView* Banner() const { return banner.get(); }

 protected:
  void OnFirstFrame() override { RequestBanner(); }

 private:
  void RequestBanner();

  std::unique_ptr<sdk::ads::BannerView> banner;
};
