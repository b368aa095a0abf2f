/*
 * Requests a full-width banner at the bottom of the screen and reacts to its events. RequestBanner
 * builds the view, connects the four handlers through the scene's inbox and starts the load. The
 * opened and closed handlers work as a pair on the engine's shared time scale.
 */
#include "services/ad_banner.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/utility/float_text.h"
#include "sdk/ads/ad_size.h"
#include "services/ad_unit_ids.h"
#include "services/main_thread_inbox.h"

using vesk::framework::utility::FloatText;

void AdBanner::RequestBanner() {
  // Skipped on the first request, when there is no banner yet. Later the old view's handlers are
  // detached before it is destroyed, so its events no longer reach this component.
  if (banner) {
    MainThreadInbox::Detach(banner->OnAdLoaded(), this, &AdBanner::HandleAdLoaded);
    MainThreadInbox::Detach(banner->OnAdFailedToLoad(), this, &AdBanner::HandleAdFailedToLoad);
    MainThreadInbox::Detach(banner->OnAdOpening(), this, &AdBanner::HandleAdOpened);
    MainThreadInbox::Detach(banner->OnAdClosed(), this, &AdBanner::HandleAdClosed);
    banner->Destroy();
  }
  const int screenWidth = static_cast<int>(engine().ScreenSize().x);
  const sdk::ads::AdSize size = sdk::ads::AdSize::AnchoredAdaptiveFullWidth(screenWidth, engine().ScreenDensity());
  banner = std::make_unique<sdk::ads::BannerView>(AdUnitIds::Current().bannerUnit, size, sdk::ads::AdPosition::Bottom);
  const MainThreadInbox& inbox = MainThreadInbox::Of(scene());
  // Attached before LoadAd, so even an immediate result finds its handler.
  inbox.Attach(banner->OnAdLoaded(), this, &AdBanner::HandleAdLoaded);
  inbox.Attach(banner->OnAdFailedToLoad(), this, &AdBanner::HandleAdFailedToLoad);
  inbox.Attach(banner->OnAdOpening(), this, &AdBanner::HandleAdOpened);
  inbox.Attach(banner->OnAdClosed(), this, &AdBanner::HandleAdClosed);
  banner->LoadAd(sdk::ads::AdRequest{});
}

void AdBanner::HandleAdLoaded() {
  engine::Log::Info("HandleAdLoaded event received");
  if (!banner) return;
  engine::Log::Info("Ad Height: " + FloatText(banner->GetHeightInPixels()) +
                    ", width: " + FloatText(banner->GetWidthInPixels()));
}

void AdBanner::HandleAdFailedToLoad(const sdk::ads::AdError&) {}

// A tap on the banner opens its house ad over the whole screen: like an interstitial, it stops
// the game's time until it is closed.
void AdBanner::HandleAdOpened() {
  engine::Log::Info("HandleAdOpened event received");
  engine().GetTime().SetTimeScale(0.0f);
}

void AdBanner::HandleAdClosed() {
  engine::Log::Info("HandleAdClosed event received");
  // Sets 1 outright; a different scale in force before the ad opened is not restored.
  engine().GetTime().SetTimeScale(1.0f);
}
