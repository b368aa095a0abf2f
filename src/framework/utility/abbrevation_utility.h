#pragma once
// Writes large numbers short: 1500 -> "1.5K", 2500000 -> "2.5M", 1000000000 -> "1.0B".
#include <string>

namespace vesk::framework::utility {

class AbbrevationUtility {
 public:
  // The largest unit (K, M, B) that |number| reaches, with exactly one digit after the point,
  // rounded to nearest (ties to even) and capped at 9 so a value just below the next whole unit
  // stays in this one (1999 -> "1.9K"). Below 1000 (and NaN) the number in its default text form.
  static std::string AbbreviateNumber(float number);
};

}  // namespace vesk::framework::utility
