#pragma once
// The analytics SDK as the game calls it: one process-wide AnalyticsLog (see there for the
// file and its lines). Safe from any thread.
#include <filesystem>
#include <string_view>

#include "sdk/analytics/analytics_log.h"

namespace sdk::analytics {

void Initialize(const std::filesystem::path& dataDir);
bool IsInitialized();
void NewProgressionEvent(ProgressionStatus status, std::string_view id);
void NewDesignEvent(std::string_view id);
void NewDesignEvent(std::string_view id, float value);

}  // namespace sdk::analytics
