/*
 * Fills the label on the first frame through the shared version helper.
 */
#include "framework/utility/app_version_label.h"

#include "framework/utility/version_text.h"

namespace vesk::framework::utility {

void AppVersionLabel::OnFirstFrame() { ShowVersionOnOwnLabel(*this, "AppVersionLabel"); }

}  // namespace vesk::framework::utility
