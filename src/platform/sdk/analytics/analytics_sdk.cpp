/*
 * Forwards the free functions to a single AnalyticsLog, so all callers share its state.
 */
#include "sdk/analytics/analytics_sdk.h"

namespace sdk::analytics {
namespace {

AnalyticsLog& Shared() {
  // Built on the first call from whichever function comes first; the language makes that
  // construction happen once even across threads.
  static AnalyticsLog log;
  return log;
}

}  // namespace

void Initialize(const std::filesystem::path& dataDir) { Shared().Initialize(dataDir); }
bool IsInitialized() { return Shared().IsInitialized(); }
void NewProgressionEvent(ProgressionStatus status, std::string_view id) { Shared().NewProgressionEvent(status, id); }
void NewDesignEvent(std::string_view id) { Shared().NewDesignEvent(id); }
void NewDesignEvent(std::string_view id, float value) { Shared().NewDesignEvent(id, value); }

}  // namespace sdk::analytics
