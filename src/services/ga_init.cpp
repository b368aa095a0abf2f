/*
 * Forwards to StartAnalytics, which decides whether the SDK is really started.
 */
#include "services/ga_init.h"

#include "services/analytics_start.h"

void Ga_Init::OnFirstFrame() { StartAnalytics(engine()); }
