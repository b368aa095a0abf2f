/*
 * Loads one rewarded ad, shows it on request and logs what happens to it. OnFirstFrame creates the
 * ad, attaches the six handlers through the scene's inbox and starts the load last, so no event
 * can come before its handler. ShowRewarded uses that same ad object, and the outcome comes back
 * later through the handlers on the main thread.
 */
#include "services/ad_rewarded.h"

#include <array>
#include <string>

#include "compat/float_chars.h"
#include "engine/log.h"
#include "services/ad_unit_ids.h"
#include "services/main_thread_inbox.h"

namespace {

// The default text form of a double: the shortest text that reads back the same (10 -> "10").
std::string DoubleText(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 are enough.
  std::array<char, 32> text{};
  const auto printed = compat::ToChars(text.data(), text.data() + text.size(), value);
  // The length comes from the returned end pointer, not from a terminator: 2.5 gives three
  // characters.
  return std::string(text.data(), printed.ptr);
}

}  // namespace

void AdRewarded::OnFirstFrame() {
  rewarded = std::make_unique<sdk::ads::RewardedAd>(AdUnitIds::Current().rewardedUnit);
  const MainThreadInbox& inbox = MainThreadInbox::Of(scene());
  inbox.Attach(rewarded->OnAdLoaded(), this, &AdRewarded::HandleRewardedAdLoaded);
  inbox.Attach(rewarded->OnAdFailedToLoad(), this, &AdRewarded::HandleRewardedAdFailedToLoad);
  inbox.Attach(rewarded->OnAdOpening(), this, &AdRewarded::HandleRewardedAdOpening);
  inbox.Attach(rewarded->OnAdFailedToShow(), this, &AdRewarded::HandleRewardedAdFailedToShow);
  inbox.Attach(rewarded->OnUserEarnedReward(), this, &AdRewarded::HandleUserEarnedReward);
  inbox.Attach(rewarded->OnAdClosed(), this, &AdRewarded::HandleRewardedAdClosed);
  rewarded->LoadAd(sdk::ads::AdRequest{});
}

void AdRewarded::ShowRewarded() {
  // The null test covers a call made before OnFirstFrame, when there is no ad object yet.
  if (rewarded && rewarded->IsLoaded()) rewarded->Show();
}

void AdRewarded::HandleRewardedAdLoaded() { engine::Log::Info("HandleRewardedAdLoaded event received"); }

void AdRewarded::HandleRewardedAdFailedToLoad(const sdk::ads::AdError&) {}

void AdRewarded::HandleRewardedAdOpening() { engine::Log::Info("HandleRewardedAdOpening event received"); }

void AdRewarded::HandleRewardedAdFailedToShow(const sdk::ads::AdError& error) {
  engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void AdRewarded::HandleUserEarnedReward(const sdk::ads::Reward& reward) {
  // An amount of 10 with the type "coins" ends the line with "for 10 coins".
  engine::Log::Info("HandleRewardedAdRewarded event received for " + DoubleText(reward.amount) + " " + reward.type);
}

void AdRewarded::HandleRewardedAdClosed() { engine::Log::Info("HandleRewardedAdClosed event received"); }
