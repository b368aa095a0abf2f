/*
 * Fills the text on the first frame through the shared version helper.
 */
#include "framework/utility/app_version_text.h"

#include "framework/utility/version_text.h"

namespace vesk::framework::utility {

void AppVersionText::OnFirstFrame() { ShowVersionOnOwnLabel(*this, "AppVersionText"); }

}  // namespace vesk::framework::utility
