#pragma once
// The ad unit ids of this run. The program sets them from its settings (command line, then
// environment) before the game scene loads; until then they are the stand-in defaults. Safe from
// any thread.
#include "sdk/ads/ad_settings.h"

class AdUnitIds {
 public:
  AdUnitIds() = delete;

  static void Set(const sdk::ads::AdSettings& settings);
  static sdk::ads::AdSettings Current();
};
