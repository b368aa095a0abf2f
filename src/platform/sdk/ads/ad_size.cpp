#include "sdk/ads/ad_size.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace sdk::ads {
namespace {

constexpr int kClassicBannerWidth = 320;
constexpr double kClassicBannerAspect = 50.0 / 320.0;  // height over width of the classic banner
constexpr int kMinAdaptiveHeight = 50;  // never shorter than the classic banner
constexpr int kMaxAdaptiveHeight = 90;  // keeps a wide (tablet, landscape) banner from eating the screen

}  // namespace

AdSize AdSize::AnchoredAdaptiveFullWidth(int screenWidthPixels) {
  int width = screenWidthPixels;
  if (width <= 0) {
    engine::Log::Warning("Ad banner: screen width " + std::to_string(screenWidthPixels) +
                         " is not usable; using " + std::to_string(kClassicBannerWidth));
    width = kClassicBannerWidth;
  }
  const int height = static_cast<int>(std::lround(width * kClassicBannerAspect));
  return {width, std::clamp(height, kMinAdaptiveHeight, kMaxAdaptiveHeight)};
}

}  // namespace sdk::ads
