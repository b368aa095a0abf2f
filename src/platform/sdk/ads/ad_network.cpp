/*
 * Keeps the one set of options and the one house ad screen that the process shares, and forwards
 * the static AdNetwork calls to them. Questions and taps go to the screen, while due events run
 * from the SDK task queue.
 */
#include "sdk/ads/ad_network.h"

#include <mutex>

#include "sdk/ads/ad_runtime.h"
#include "sdk/ads/ad_state.h"
#include "sdk/ads/house_ad_screen.h"
#include "sdk/task_queue.h"

namespace sdk::ads {
namespace detail {
namespace {

struct Runtime {
  std::mutex optionsMutex;
  AdNetworkOptions options;
  HouseAdScreen screen;
};

Runtime& TheRuntime() {
  static Runtime runtime;
  return runtime;
}

}  // namespace

AdNetworkOptions CurrentOptions() {
  Runtime& runtime = TheRuntime();
  // The result is copied while the lock is held, so a caller never sees half of a Configure.
  std::lock_guard lock(runtime.optionsMutex);
  return runtime.options;
}

HouseAdScreen& Screen() { return TheRuntime().screen; }

}  // namespace detail

void AdNetwork::Configure(const AdNetworkOptions& options) {
  detail::Runtime& runtime = detail::TheRuntime();
  std::lock_guard lock(runtime.optionsMutex);
  runtime.options = options;
}

AdNetworkOptions AdNetwork::Options() { return detail::CurrentOptions(); }

std::optional<ShownAd> AdNetwork::ShowingAd() { return detail::Screen().Current(); }

std::optional<ShownBanner> AdNetwork::ShowingBanner() { return detail::Screen().CurrentBanner(); }

bool AdNetwork::TapBanner() {
  // This shared pointer keeps the banner's state alive through Tap, even if its other owners let
  // go.
  const std::shared_ptr<detail::AdState> banner = detail::Screen().Banner();
  return banner && banner->Tap();
}

bool AdNetwork::CloseShowingAd() { return detail::Screen().Close(); }

void AdNetwork::RaiseDueEvents() { Tasks().RunDue(); }

void AdNetwork::ClearScreen() { detail::Screen().Clear(); }

}  // namespace sdk::ads
