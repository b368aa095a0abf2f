#pragma once
// The full-screen house ad layer: at most one ad at a time. Showing raises the ad's opening
// event from the SDK task queue; closing (the player's tap, or the headless timer) takes the ad
// down at once and raises, from the queue, user-earned-reward for a rewarded ad and then closed. The
// layer keeps the shown ad alive until it closes, so its close arrives even if the game has
// dropped its handle, as with a real SDK.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "sdk/ads/ad_types.h"

namespace sdk::ads::detail {

class AdState;

class HouseAdScreen {
 public:
  // False when another ad is on screen.
  bool Show(std::shared_ptr<AdState> ad, std::optional<std::chrono::milliseconds> autoCloseAfter);
  std::optional<ShownAd> Current() const;
  bool Close();
  // Takes ad off the screen without events (a destroyed banner).
  void Dismiss(const AdState& ad);
  // Takes everything off the screen without events (the app closed).
  void Clear();

  // The banner strip: the last banner that loaded, until it is destroyed.
  void PutUpBanner(const std::shared_ptr<AdState>& banner);
  std::shared_ptr<AdState> Banner() const;
  std::optional<ShownBanner> CurrentBanner() const;

 private:
  // The showing ad, removed from the screen; only the show numbered `serial` when given.
  std::shared_ptr<AdState> TakeShowing(std::optional<std::uint64_t> serial);
  static void RaiseClose(const std::shared_ptr<AdState>& ad);

  mutable std::mutex mutex_;
  std::shared_ptr<AdState> showing_;
  std::weak_ptr<AdState> banner_;  // a dropped banner view takes its strip down
  std::uint64_t serial_ = 0;  // numbers each show, so a late timer cannot close a later ad
};

}  // namespace sdk::ads::detail
