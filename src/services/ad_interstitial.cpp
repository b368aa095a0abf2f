#include "services/ad_interstitial.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "sdk/ads/ad_network.h"
#include "sdk/analytics/analytics_sdk.h"
#include "services/ad_unit_ids.h"
#include "services/main_thread_inbox.h"

void AdInterstitial::OnFirstFrame() {
  RequestInterstitial();
  interTimer = GameTime();
}

double AdInterstitial::GameTime() const { return engine().GetTime().GameSeconds(); }

void AdInterstitial::RequestInterstitial() {
  // The shown ad is dropped here; the ad network keeps it on screen until it closes, and its
  // handlers stay attached, so its close still arrives.
  interstitial = std::make_unique<sdk::ads::InterstitialAd>(AdUnitIds::Current().interstitialUnit);
  const MainThreadInbox& inbox = MainThreadInbox::Of(scene());
  inbox.Attach(interstitial->OnAdLoaded(), this, &AdInterstitial::HandleOnAdLoaded);
  inbox.Attach(interstitial->OnAdFailedToLoad(), this, &AdInterstitial::HandleOnAdFailedToLoad);
  inbox.Attach(interstitial->OnAdOpening(), this, &AdInterstitial::HandleOnAdOpened);
  inbox.Attach(interstitial->OnAdClosed(), this, &AdInterstitial::HandleOnAdClosed);
  interstitial->LoadAd(sdk::ads::AdRequest{});
}

bool AdInterstitial::ShowInter() {
  if (!interstitial || !interstitial->IsLoaded()) return false;
  // Sums of frame times land a hair short of round figures: exactly the cool-down is enough.
  if (GameTime() - interTimer + engine::kTimeEpsilon < static_cast<double>(interCooldown)) return false;
  // With another full-screen ad on screen the network refuses the show, and no close would ever
  // come to start the game again.
  if (sdk::ads::AdNetwork::ShowingAd()) return false;
  sdk::analytics::NewDesignEvent("Interstitial:Showed");
  engine::Log::Info("reklam showed");
  interstitial->Show();
  _shownAt.push_back(GameTime());
  engine().PlayEvents().Send("adShown");
  RequestInterstitial();
  return true;
}

void AdInterstitial::HandleOnAdLoaded() { engine::Log::Info("HandleAdLoaded event received"); }

void AdInterstitial::HandleOnAdFailedToLoad(const sdk::ads::AdError&) {
  sdk::analytics::NewDesignEvent("Interstitial:NotLoaded");
}

void AdInterstitial::HandleOnAdOpened() { engine::Log::Info("HandleAdOpened event received"); }

void AdInterstitial::HandleOnAdClosed() {
  engine::Log::Info("HandleAdClosed event received");
  interTimer = GameTime();
  engine().GetTime().SetTimeScale(1.0f);
  engine().PlayEvents().Send("adClosed");
}
