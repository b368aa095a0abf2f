/*
 * Builds the version text and writes it to the label on the component's own object. The caller's
 * typeName serves only to tell in the log which component found no label.
 */
#include "framework/utility/version_text.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace vesk::framework::utility {

std::string VersionText(const std::string& version) { return "V " + version; }

void ShowVersionOnOwnLabel(engine::Component& component, const char* typeName) {
  engine::TextLabel* label = component.object().Find<engine::TextLabel>();
  if (!label) {
    engine::Log::Error(std::string(typeName) + ": no text label on '" + component.object().Name() + "'");
    return;
  }
  label->text = VersionText(component.engine().App().version);
}

}  // namespace vesk::framework::utility
