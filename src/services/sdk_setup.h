#pragma once
// Configures the SDK stand-ins for a run, before any scene loads: the ad unit ids, whether ad
// loads fail, whether the social network's initialisation fails, and where the social network
// writes. A headless run has no player to close a full-screen ad, so there the ads close
// themselves. The analytics SDK is started later, by the start-up scene.
#include <filesystem>

#include "sdk/ads/ad_settings.h"

struct SdkSettings {
  sdk::ads::AdSettings ads;
  bool socialFails = false;
};

void ConfigureSdks(const SdkSettings& settings, const std::filesystem::path& dataDir, bool headless);
