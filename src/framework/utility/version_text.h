#pragma once
// What the version labels show: "V " followed by the application's version string.
#include <string>

namespace engine {
class Component;
}

namespace vesk::framework::utility {

std::string VersionText(const std::string& version);

// Writes VersionText into the text label on component's own object; logs an error when the
// object has no text label.
void ShowVersionOnOwnLabel(engine::Component& component, const char* typeName);

}  // namespace vesk::framework::utility
