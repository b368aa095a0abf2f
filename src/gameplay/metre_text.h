#pragma once
// Decimal text of a number of metres. The absolute value is widened first, so the most negative
// 32-bit number prints without overflow.
#include <cstdint>
#include <string>

inline std::string DecimalOf(std::int32_t value) { return std::to_string(value); }
inline std::string AbsoluteDecimalOf(std::int32_t value) {
  const std::int64_t wide = value;
  return std::to_string(wide < 0 ? -wide : wide);
}
