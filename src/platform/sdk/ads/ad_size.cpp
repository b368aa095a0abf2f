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

AdSize AdSize::AnchoredAdaptiveFullWidth(int screenWidthPixels, float pixelsPerPoint) {
  int width = screenWidthPixels;
  if (width <= 0) {
    engine::Log::Warning("Ad banner: screen width " + std::to_string(screenWidthPixels) +
                         " is not usable; using " + std::to_string(kClassicBannerWidth));
    width = kClassicBannerWidth;
  }
  const double density = pixelsPerPoint >= 0.5f && pixelsPerPoint <= 8.0f ? static_cast<double>(pixelsPerPoint) : 1.0;
  const double points = std::clamp(width / density * kClassicBannerAspect, static_cast<double>(kMinAdaptiveHeight),
                                   static_cast<double>(kMaxAdaptiveHeight));
  return {width, static_cast<int>(std::lround(points * density))};
}

}  // namespace sdk::ads
