/*
 * Shows an interstitial through the shared ad state; a refused show is only logged, so the game
 * gets no event for it.
 */
#include "sdk/ads/interstitial_ad.h"

#include <optional>
#include <utility>

#include "engine/log.h"
#include "sdk/ads/ad_state.h"

namespace sdk::ads {

InterstitialAd::InterstitialAd(std::string adUnitId) : AdObject(AdFormat::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::Show() {
  if (std::optional<AdError> error = State().ShowFullScreen()) {
    engine::Log::Warning("Ad network: interstitial not shown: " + error->message);
  }
}

}  // namespace sdk::ads
