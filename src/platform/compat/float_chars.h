#pragma once
// Floating-point std::to_chars (the shortest form, no format given) and std::from_chars where the
// standard library has them. Emscripten's libc++ 13 has only the integer ones; there the
// replacements below serve, which print the same bytes as the standard's shortest form.
#include <charconv>

namespace compat {

// The replacements, built everywhere so that native tests can hold them against the standard.
namespace fallback {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace fallback

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
inline std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
using fallback::FromChars;
using fallback::ToChars;
#endif

}  // namespace compat
