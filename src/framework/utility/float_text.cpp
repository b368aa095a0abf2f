#include "framework/utility/float_text.h"

#include <array>
#include <cmath>

#include "compat/float_chars.h"

namespace vesk::framework::utility {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  // Zero of either sign reads "0" (a remainder of -0 must not print as "-0").
  if (value == 0.0f) return "0";
  // Room for the longest shortest form of a float ("-1.17549435e-38").
  std::array<char, 32> buffer{};
  const auto result = compat::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace vesk::framework::utility
