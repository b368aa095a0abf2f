#pragma once
// Configures the SDK stand-ins for a run, before any scene loads: the ad unit ids and whether ad
// loads fail (--banner-unit, --interstitial-unit, --rewarded-unit and their environment
// variables, --ad-fail), whether the social network's initialisation fails (--social-fail), and
// where the social network writes. A headless run has no player to close a full-screen ad, so
// there the ads close themselves. The analytics SDK is started later, by the start-up scene.
#include <filesystem>

#include "sdk/settings_source.h"

void ConfigureSdks(const sdk::SettingsSource& settings, const std::filesystem::path& dataDir, bool headless);
