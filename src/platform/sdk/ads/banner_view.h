#pragma once
// A banner ad: a strip of the given size at the top or bottom of the screen while it is loaded
// (the ad layer draws it). Tapping it opens the house ad screen (opening), and closing that screen
// raises closed. Destroying the view (or Destroy()) stops all its events.
#include <string>

#include "sdk/ads/ad_object.h"
#include "sdk/ads/ad_size.h"

namespace sdk::ads {

class BannerView : public AdObject {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();

  void Destroy();

  AdSize Size() const;
  AdPosition Position() const;
  float GetHeightInPixels() const { return static_cast<float>(Size().height); }
  float GetWidthInPixels() const { return static_cast<float>(Size().width); }

  // The player's tap on the banner; false when it is not loaded or another ad is on screen.
  bool Tap();
};

}  // namespace sdk::ads
