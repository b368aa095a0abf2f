#pragma once

#include <functional>
#include <string_view>

namespace physics {

// Where the simulation reports bad input (a clamped setting, a non-finite state it reset).
// The engine points this at its log; by default messages go to standard error.
using WarningSink = std::function<void(std::string_view message)>;

void SetWarningSink(WarningSink sink);  // an empty sink restores standard error
void Warn(std::string_view message);

}  // namespace physics
