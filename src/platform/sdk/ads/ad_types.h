#pragma once
// Plain values of the ad network stand-in: positions, requests, errors, rewards and what the
// full-screen house ad shows.
#include <string>

namespace sdk::ads {

enum class AdPosition { Top, Bottom };

enum class AdFormat { Banner, Interstitial, Rewarded };

// The stand-in serves every request alike; the type keeps the shape of a load call.
struct AdRequest {};

enum class AdErrorCode { NoFill, NotLoaded, AnotherAdShowing };

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
};

struct Reward {
  double amount = 0.0;
  std::string type;
};

// The ad on the full-screen house ad layer.
struct ShownAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
};

// The loaded banner on the screen: its size in pixels as the network gave it, and its edge.
struct ShownBanner {
  int widthPixels = 0;
  int heightPixels = 0;
  AdPosition position = AdPosition::Bottom;
};

}  // namespace sdk::ads
