#pragma once
// The ad network stand-in as a whole: its settings, the loaded banner on the screen, and the
// full-screen house ad layer that interstitial and rewarded ads (and a tapped banner) show. The
// ad layer's canvases (sdk/ads/ad_layer.h) show them in the scene; a tap on them comes back here.
//
// Timing: every ad event is raised by a task on the SDK task queue, which the engine advances by
// its real time each frame. Loads finish after the load latency (loaded or failed-to-load);
// opening follows a show; closed (for a rewarded ad, user-earned-reward first) follows a close,
// whether the player's tap or the headless timer closed the ad.
#include <chrono>
#include <optional>

#include "sdk/ads/ad_types.h"

namespace sdk::ads {

// What every rewarded house ad grants when it closes.
inline const Reward kHouseAdReward{10.0, "coins"};

// Headless runs have no player to tap: a few seconds, like a short video ad.
inline constexpr std::chrono::milliseconds kHeadlessAutoClose{3000};

struct AdNetworkOptions {
  // Time from a load call to its loaded or failed-to-load event: long enough that the game
  // sees an ad in flight, short enough for tests.
  std::chrono::milliseconds loadLatency{50};
  // Every load fails with "no fill" (the --ad-fail setting and the tests' hook).
  bool loadsFail = false;
  // When set, a shown full-screen ad closes itself after this much real time (headless runs).
  // Like the load latency, it counts on the SDK task queue's clock.
  std::optional<std::chrono::milliseconds> autoCloseAfter = std::nullopt;
};

class AdNetwork {
 public:
  // Applies to loads and shows started from now on.
  static void Configure(const AdNetworkOptions& options);
  static AdNetworkOptions Options();

  static std::optional<ShownAd> ShowingAd();
  // The most recently loaded banner that is still up.
  static std::optional<ShownBanner> ShowingBanner();
  // The player's tap on the banner: opens the house ad for it. False when none is up or another
  // ad is on screen.
  static bool TapBanner();
  // The player's tap on the house ad: takes it off the screen and raises its close events.
  // False when nothing was showing.
  static bool CloseShowingAd();

  // Raises every event due by now on the task queue's clock (tests).
  static void RaiseDueEvents();

  // Takes every ad off the screen without a single event, as when the app is closed.
  static void ClearScreen();
};

}  // namespace sdk::ads
