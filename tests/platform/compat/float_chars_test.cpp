/*
 * Checks the conversion of floating-point numbers to text and back. The first tests compare
 * ToChars and FromChars with tables of known results. Where the standard library offers
 * floating-point to_chars, the later ones call the fallback versions by name and send random
 * numbers, whole numbers and powers of two through one shared helper, which demands the standard's
 * exact text and a lossless way back.
 */
#include "compat/float_chars.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "compat/bit_cast.h"

namespace compat {
namespace {

// Returns what ToChars prints. The buffer gets no terminating NUL, so the end comes from
// printed.ptr. The check is an EXPECT because an ASSERT cannot be used in a function that returns
// a value.
template <class T>
std::string Text(T value) {
  char text[64];
  const std::to_chars_result printed = ToChars(text, text + sizeof text, value);
  EXPECT_EQ(printed.ec, std::errc());
  return std::string(text, printed.ptr);
}

// The texts the game writes (labels, analytics lines, the report) in every build.
TEST(FloatCharsTest, ShortestTextsOfKnownValues) {
  // The shorter of fixed and scientific form wins, and fixed wins a tie: 1e9 prints as 1e+09 (5
  // characters against 10), while 0.001 and 1e-03 both take 5, so 0.001 is kept.
  const std::vector<std::pair<float, std::string_view>> floats = {
      {0.2f, "0.2"},
      {0.5f, "0.5"},
      {1e9f, "1e+09"},
      {240823472.0f, "240823472"},
      {123456.0f, "123456"},
      {1e-3f, "0.001"},
      {1.5e-7f, "1.5e-07"},
      {-2.5f, "-2.5"},
      {16777216.0f, "16777216"},
      {3.0e10f, "3e+10"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {-0.0f, "-0"},
      {std::ldexp(1.0f, -96), "1.2621775e-29"},  // the nearest nine digits do not read back
  };
  for (const auto& [value, text] : floats) EXPECT_EQ(Text(value), text) << "float " << text;
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself already rounds
  // to ...992. The widened 0.2f carries the float's rounding error along and needs 17 digits to be
  // told from its neighbours.
  const std::vector<std::pair<double, std::string_view>> doubles = {
      {10.0, "10"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {123456789012.0, "123456789012"},
      {9007199254740993.0, "9007199254740992"},
      {static_cast<double>(0.2f), "0.20000000298023224"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(Text(value), text) << "double " << text;
}

// 1.25 needs four characters and the buffer has three.
TEST(FloatCharsTest, TextTooLongForTheBufferIsRefused) {
  char text[3];
  EXPECT_EQ(ToChars(text, text + sizeof text, 1.25f).ec, std::errc::value_too_large);
}

TEST(FloatCharsTest, ParsesAsTheStandardParserDoes) {
  // The used field counts the characters consumed, which is also checked when parsing fails; value
  // is compared only when no error is expected.
  struct Case {
    std::string_view text;
    std::errc error;
    std::size_t used;
    double value;
  };
  // Parsing takes the longest valid start: "7s" stops before the s, and "0x10" reads the 0 and
  // stops at the x. A leading plus or space is refused with nothing consumed, while "1e999" is
  // consumed whole although its value does not fit.
  const std::vector<Case> cases = {
      {"0.25", std::errc(), 4, 0.25},       {"-1e3", std::errc(), 4, -1000.0}, {"7s", std::errc(), 1, 7.0},
      {".5", std::errc(), 2, 0.5},          {"0x10", std::errc(), 1, 0.0},    {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0}, {"", std::errc::invalid_argument, 0, 0},
      {"-", std::errc::invalid_argument, 0, 0},  {"1e999", std::errc::result_out_of_range, 5, 0},
  };
  for (const Case& c : cases) {
    double value = 0.0;
    const std::from_chars_result parsed = FromChars(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(parsed.ec, c.error) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(parsed.ptr - c.text.data()), c.used) << c.text;
    if (c.error == std::errc()) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // The comparison is exact, so the text has to parse to the very float that 1.0f / 60.0f gives,
  // not to a neighbour. A failed parse would show as well, since step starts at 0.
  float step = 0.0f;
  const std::string_view sixtieth = "0.016666668";
  FromChars(sixtieth.data(), sixtieth.data() + sixtieth.size(), step);
  EXPECT_EQ(step, 1.0f / 60.0f);
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has the shortest form, the replacement must print the same bytes.
template <class T>
void ExpectSameAsStandard(T value) {
  // Ample room: the longest shortest-form double, such as -1.7976931348623157e+308, takes 24
  // characters.
  char mine[64];
  char theirs[64];
  const std::to_chars_result a = fallback::ToChars(mine, mine + sizeof mine, value);
  const std::to_chars_result b = std::to_chars(theirs, theirs + sizeof theirs, value);
  const std::string_view mineText(mine, static_cast<std::size_t>(a.ptr - mine));
  const std::string_view theirText(theirs, static_cast<std::size_t>(b.ptr - theirs));
  // A failed ASSERT leaves this helper only; the calling loop goes on with its next value.
  ASSERT_EQ(mineText, theirText);
  T parsed{};
  const std::from_chars_result read = fallback::FromChars(mineText.data(), mineText.data() + mineText.size(), parsed);
  ASSERT_EQ(read.ptr, mineText.data() + mineText.size()) << mineText;
  // NaN is unequal to itself and needs its own test. Zero and minus zero compare equal here, but
  // the text comparison above has already told them apart.
  ASSERT_TRUE(parsed == value || (std::isnan(parsed) && std::isnan(value))) << mineText;
}

TEST(FloatCharsFallbackTest, MatchesTheStandardOnRandomFloatsAndDoubles) {
  // The fixed seed gives the same values in every run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 250000; ++i) {
    // Random bits, not random values: they spread over all exponents and can also give subnormals,
    // infinities and NaNs.
    const auto bits = static_cast<std::uint32_t>(random());
    ExpectSameAsStandard(bit_cast<float>(bits));
  }
  for (int i = 0; i < 50000; ++i) ExpectSameAsStandard(bit_cast<double>(random()));
  // Values of everyday size, where fixed and scientific forms compete.
  std::uniform_real_distribution<double> exponent(-12.0, 12.0);
  for (int i = 0; i < 100000; ++i) {
    // Drawing the exponent evenly gives each power of ten from 1e-12 to 1e12 the same share;
    // drawing the value evenly would leave almost no small numbers.
    const double value = std::pow(10.0, exponent(random));
    ExpectSameAsStandard(static_cast<float>(value));
    ExpectSameAsStandard(value);
  }
}

TEST(FloatCharsFallbackTest, MatchesTheStandardOnWholeNumbers) {
  // Above 2^24 floats skip whole numbers; their fixed form must be the exact value.
  std::mt19937_64 random(7);
  // Shifting a 64-bit number right by 0 to 63 leaves at most 64 down to 1 bits, so short and long
  // whole numbers get equal shares.
  for (int shift = 0; shift < 64; ++shift) {
    for (int i = 0; i < 3000; ++i) {
      const std::uint64_t whole = random() >> shift;
      ExpectSameAsStandard(static_cast<float>(whole));
      ExpectSameAsStandard(static_cast<double>(whole));
    }
  }
  // From 2^24 to 2^25 neighbouring floats lie 2 apart, so this visits each float in its range. A
  // step of 1 would be rounded away at 16777216 and the loop would not end.
  for (float value = 16777216.0f; value < 16777216.0f + 200000.0f; value += 2.0f) ExpectSameAsStandard(value);
}

TEST(FloatCharsFallbackTest, MatchesTheStandardAtEveryPowerOfTwo) {
  // Where the gap below a value is half the gap above, the nearest digits may not read back but
  // their neighbour does (2^-96 is 1.2621775e-29, not 1.26217745e-29).
  for (int power = -149; power <= 127; ++power) {
    // The loop runs from 2^-149, the smallest float above zero, to 2^127, the largest power of two
    // a float holds, and so takes in the subnormals. The lower neighbour of 2^-149 is zero.
    const float two = std::ldexp(1.0f, power);
    ExpectSameAsStandard(two);
    ExpectSameAsStandard(std::nextafter(two, 0.0f));
    ExpectSameAsStandard(std::nextafter(two, FLT_MAX));
  }
  for (int power = -1074; power <= 1023; ++power) ExpectSameAsStandard(std::ldexp(1.0, power));
}
#endif

}  // namespace
}  // namespace compat
