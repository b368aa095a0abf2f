#include "framework/utility/abbrevation_utility.h"

#include <cmath>
#include <map>

#include "framework/utility/float_text.h"

namespace vesk::framework::utility {

namespace {

// Sorted by key ascending; walked from the largest down.
const std::map<int, std::string>& Abbrevations() {
  static const std::map<int, std::string> abbrevations{{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
  return abbrevations;
}

// The one rounded digit after the point never reaches the next whole unit.
constexpr float kHighestDigit = 9.0f;

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(float number) {
  for (auto it = Abbrevations().rbegin(); it != Abbrevations().rend(); ++it) {
    const int key = it->first;
    const auto unit = static_cast<float>(key);
    if (!(std::fabs(number) >= unit)) continue;
    const float remainder = std::fmod(number, unit);
    const float whole = (number - remainder) / unit;
    const float tenths = remainder / static_cast<float>(key / 10);
    // nearbyint rounds ties to the even neighbour under the default rounding mode.
    float digit = std::nearbyint(tenths);
    if (digit == 10.0f) digit = kHighestDigit;
    return FloatText(whole) + "." + FloatText(digit) + it->second;
  }
  return FloatText(number);
}

}  // namespace vesk::framework::utility
