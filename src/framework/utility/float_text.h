#pragma once
// The default text form of a single-precision number: the shortest text that reads back as the
// same float (1500 -> "1500", 0.2 -> "0.2", 1e9 -> "1e+09"); "NaN", "Infinity", "-Infinity";
// zero of either sign is "0".
#include <string>

namespace vesk::framework::utility {

std::string FloatText(float value);

}  // namespace vesk::framework::utility
