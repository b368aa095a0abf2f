/*
 * Passes the engine's data folder to the analytics SDK, or logs and returns when that path is
 * empty.
 */
#include "services/analytics_start.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/analytics/analytics_sdk.h"

void StartAnalytics(engine::Engine& engine) {
  const std::filesystem::path& folder = engine.Settings().dataFolder;
  if (folder.empty()) {
    engine::Log::Info("Analytics: no data folder; events are kept in memory");
    return;
  }
  sdk::analytics::Initialize(folder);
}
