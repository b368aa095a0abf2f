#pragma once
// A banner's size in pixels.
namespace sdk::ads {

struct AdSize {
  int width = 0;
  int height = 0;

  // The anchored adaptive banner for a screen this wide: the full width, and a height that
  // follows the width at the classic banner's 320:50 proportion, kept between 50 and 90 points
  // (a point is pixelsPerPoint pixels: the screen's density), so the banner is the same size to
  // the eye on every screen. A width of 0 or less is logged and treated as the classic 320.
  static AdSize AnchoredAdaptiveFullWidth(int screenWidthPixels, float pixelsPerPoint = 1.0f);

  bool operator==(const AdSize&) const = default;
};

}  // namespace sdk::ads
