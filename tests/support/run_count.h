#pragma once
// How many rounds a long-running test does: its default for CI, or more when a longer run is
// wanted, e.g. ROPEFALL_KILLS=1000.
#include <cstdlib>
#include <string>

namespace test_support {

inline int RunCount(const char* environmentVariable, int ciDefault) {
  const char* text = std::getenv(environmentVariable);
  if (text == nullptr || *text == '\0') return ciDefault;
  const int count = std::atoi(text);
  return count > 0 ? count : ciDefault;
}

}  // namespace test_support
