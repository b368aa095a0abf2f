/*
 * Holds one full-screen ad and one banner behind a single mutex. Show fills the slot, and both
 * Close and the timer empty it through TakeShowing, so only one of them gets the ad and hands it
 * to RaiseClose. Events are posted to the task queue, so no handler runs under the lock.
 */
#include "sdk/ads/house_ad_screen.h"

#include <utility>

#include "sdk/ads/ad_network.h"
#include "sdk/ads/ad_state.h"
#include "sdk/task_queue.h"

namespace sdk::ads::detail {

bool HouseAdScreen::Show(std::shared_ptr<AdState> ad, std::optional<std::chrono::milliseconds> autoCloseAfter) {
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(mutex_);
    if (showing_) return false;
    showing_ = ad;
    serial = ++serial_;
  }
  Tasks().Post([ad] {
    if (!ad->Destroyed()) ad->opening.Raise();
  });
  if (autoCloseAfter) {
    // The timer is not cancelled by a tap: if show 1 was tapped away and show 2 is up, its serial
    // 1 no longer matches 2 and TakeShowing returns null.
    Tasks().PostAfter(*autoCloseAfter, [this, serial] {
      if (std::shared_ptr<AdState> shown = TakeShowing(serial)) RaiseClose(shown);
    });
  }
  return true;
}

std::optional<ShownAd> HouseAdScreen::Current() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return std::nullopt;
  // Both getters read const members without the ad's lock, which keeps the ad-then-screen lock
  // order.
  return ShownAd{showing_->Format(), showing_->AdUnitId()};
}

bool HouseAdScreen::Close() {
  std::shared_ptr<AdState> shown = TakeShowing(std::nullopt);
  if (!shown) return false;
  RaiseClose(shown);
  return true;
}

// Compares addresses, so a different ad on screen stays up.
void HouseAdScreen::Dismiss(const AdState& ad) {
  std::lock_guard lock(mutex_);
  if (showing_.get() == &ad) showing_.reset();
  if (banner_.lock().get() == &ad) banner_.reset();
}

void HouseAdScreen::Clear() {
  std::lock_guard lock(mutex_);
  showing_.reset();
  banner_.reset();
}

void HouseAdScreen::PutUpBanner(const std::shared_ptr<AdState>& banner) {
  std::lock_guard lock(mutex_);
  banner_ = banner;
}

std::shared_ptr<AdState> HouseAdScreen::Banner() const {
  std::shared_ptr<AdState> banner;
  {
    std::lock_guard lock(mutex_);
    banner = banner_.lock();
  }
  // Asked outside the screen's lock: an ad takes its own lock first, then the screen's.
  return banner && !banner->Destroyed() ? banner : nullptr;
}

std::optional<ShownBanner> HouseAdScreen::CurrentBanner() const {
  const std::shared_ptr<AdState> banner = Banner();
  if (!banner) return std::nullopt;
  return banner->Placement();
}

std::shared_ptr<AdState> HouseAdScreen::TakeShowing(std::optional<std::uint64_t> serial) {
  std::lock_guard lock(mutex_);
  if (serial && *serial != serial_) return nullptr;
  return std::exchange(showing_, nullptr);
}

void HouseAdScreen::RaiseClose(const std::shared_ptr<AdState>& ad) {
  Tasks().Post([ad] {
    // Checked when the task runs: an ad destroyed after closing gets neither reward nor closed.
    if (ad->Destroyed()) return;
    // The reward comes first so the game has granted it by the time it resumes on close.
    if (ad->Format() == AdFormat::Rewarded) ad->earnedReward.Raise(kHouseAdReward);
    ad->closed.Raise();
  });
}

}  // namespace sdk::ads::detail
