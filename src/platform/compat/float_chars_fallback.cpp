#include "compat/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <string>

// The shortest form: the fewest significant digits that read back as the same value (the nearest
// such digits when several do), written in fixed or scientific notation, whichever is shorter
// (fixed on a tie). A whole number in fixed notation is written exactly (240823472, not the
// shorter digits 24082347 padded with a zero), as the standard's implementations do.
namespace compat::fallback {
namespace {

template <class T>
struct Kind;
template <>
struct Kind<float> {
  static constexpr int kMaxDigits = 9;
  static float Parse(const char* text, char** end) { return std::strtof(text, end); }
};
template <>
struct Kind<double> {
  static constexpr int kMaxDigits = 17;
  static double Parse(const char* text, char** end) { return std::strtod(text, end); }
};

// Significant digits; the value is d.ddd x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// printf's "%.*e" text, d[.ddd]e[+-]XX, as digits (all of them, zeros included) and exponent.
Decimal Scientific(const char* text) {
  Decimal decimal;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') decimal.digits += *p;
  }
  decimal.exponent = std::atoi(p + 1);
  return decimal;
}

Decimal Trimmed(Decimal decimal) {
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

std::string Text(const Decimal& decimal) {
  std::string text = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "e%+03d", decimal.exponent);
  return text + exponent;
}

// The decimal one unit away in the last of its digits (step +1 or -1), with as many digits.
Decimal Neighbour(Decimal decimal, int step) {
  std::string& d = decimal.digits;
  int i = static_cast<int>(d.size()) - 1;
  if (step > 0) {
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      d.insert(d.begin(), '1');
      d.pop_back();
      ++decimal.exponent;
    } else {
      ++d[static_cast<std::size_t>(i)];
    }
  } else {
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '0') d[static_cast<std::size_t>(i--)] = '9';
    if (i < 0) return decimal;  // cannot happen for a positive leading digit
    --d[static_cast<std::size_t>(i)];
    if (d[0] == '0') {  // 1.00 - 0.01 = 9.99 x 10^-1
      d.erase(d.begin());
      d += '9';
      --decimal.exponent;
    }
  }
  return decimal;
}

template <class T>
bool ReadsBack(const Decimal& decimal, T value) {
  return Kind<T>::Parse(Text(decimal).c_str(), nullptr) == value;
}

template <class T>
long double Distance(const Decimal& decimal, T value) {
  return std::fabs(std::strtold(Text(decimal).c_str(), nullptr) - static_cast<long double>(value));
}

// The shortest digits of a positive finite value.
template <class T>
Decimal Shortest(T value) {
  for (int digits = 1; digits <= Kind<T>::kMaxDigits; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    const Decimal nearest = Scientific(text);
    if (ReadsBack(nearest, value)) return Trimmed(nearest);
    // Just above a power of two the values below lie twice as close: a neighbour of the nearest
    // digits may read back where the nearest do not.
    const Decimal up = Neighbour(nearest, +1);
    const Decimal down = Neighbour(nearest, -1);
    const bool upFits = ReadsBack(up, value);
    const bool downFits = ReadsBack(down, value);
    if (upFits && downFits) return Trimmed(Distance(up, value) <= Distance(down, value) ? up : down);
    if (upFits) return Trimmed(up);
    if (downFits) return Trimmed(down);
  }
  return {};  // unreachable: kMaxDigits digits always read back
}

std::string FixedText(const Decimal& decimal, double value) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  if (decimal.exponent >= 0) {
    const auto point = static_cast<std::size_t>(decimal.exponent + 1);
    return decimal.digits.substr(0, point) + '.' + decimal.digits.substr(point);
  }
  return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + decimal.digits;
}

std::size_t FixedLength(const Decimal& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) return static_cast<std::size_t>(decimal.exponent + 1);
  if (decimal.exponent >= 0) return static_cast<std::size_t>(count + 1);
  return static_cast<std::size_t>(1 - decimal.exponent + count);
}

std::to_chars_result Write(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value) {
  if (std::isnan(value)) return Write(first, last, std::signbit(value) ? "-nan" : "nan");
  const std::string sign = std::signbit(value) ? "-" : "";
  const T magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Write(first, last, sign + "inf");
  if (magnitude == 0) return Write(first, last, sign + "0");
  const Decimal decimal = Shortest(magnitude);
  const std::string scientific = Text(decimal);
  if (FixedLength(decimal) <= scientific.size())
    return Write(first, last, sign + FixedText(decimal, static_cast<double>(magnitude)));
  return Write(first, last, sign + scientific);
}

// std::from_chars's general format: an optional minus, no leading blanks, no plus, no hex prefix.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  std::string text(first, last);
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (start >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.' ||
                                std::isalpha(static_cast<unsigned char>(text[start])))) {
    return {first, std::errc::invalid_argument};
  }
  // "0x1p3" reads as 0 followed by "x1p3", as the standard's parser stops there.
  if (text.size() > start + 1 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X'))
    text.resize(start + 1);
  errno = 0;
  char* end = nullptr;
  const T parsed = Kind<T>::Parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // Too large or too small for any value of T (a value below the normal range still counts).
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return ShortestToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return ShortestToChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Parse(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) { return Parse(first, last, value); }

}  // namespace compat::fallback
